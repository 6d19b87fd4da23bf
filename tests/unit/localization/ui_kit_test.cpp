/*
 * Checks how a button's caption is fitted to its box: words too wide for the full font size go
 * onto a second line first, and the size drops no further than kReadableCaption. Caption builds a
 * button on the fixture's canvas, puts the words in and returns the finished layout, which the
 * test compares with a table. The localization singleton is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "localization/localization_service.h"
#include "localization/ui_kit.h"
#include "platform/core/game_object.h"

using namespace vd;

namespace {

class CaptionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::LocalizationService::ResetSingleton();
    }
    void TearDown() override {
        Localization::LocalizationService::ResetSingleton();
        UiTest::TearDown();
    }
    // The laid-out caption of a button of `size` with `words` on it.
    TextLayout Caption(Vec2 size, int fontSize, const char* words) {
        Button* b = CreateHandlerButton(canvas, "SteeringRight", {{0.5f, 0.5f}, {0, 0}, size}, "", [] {});
        Text* t = b->transform().Find("Text")->gameObject().GetComponent<Text>();
        t->fontSize = t->maxSize = fontSize;
        // The minimum must not exceed the maximum, so a font already smaller than kReadableCaption
        // becomes its own floor.
        t->minSize = std::min(fontSize, kReadableCaption);
        Frames(1);  // the label looks its key up
        // Set after the frame, or the label's lookup could replace the words.
        t->SetText(words);
        UiSystem::Current()->Layout();
        return t->Layout(*t->GetComponent<RectTransform>());
    }
};

TEST_F(CaptionTest, ACaptionWrapsBeforeItShrinksAndNeverShrinksBelowAReadableSize) {
    struct Case {
        const char* words;
        Vec2 box;
        int fontSize;
        int wantSize;      // 0: anything from the readable size up
        std::size_t lines;
    } cases[] = {
        {"Direksiyon sağda", {250, 140}, 34, 34, 2},   // the settings' scheme box
        {"Direksiyon solda", {250, 140}, 34, 34, 2},
        {"Oyna", {560, 150}, 44, 44, 1},
        {"Seviye seçimine geri dön ve yeniden dene lütfen", {260, 110}, 44, kReadableCaption, 0},
    };
    for (const Case& c : cases) {
        TextLayout L = Caption(c.box, c.fontSize, c.words);
        // A count of 0 leaves out the line and fit checks: the long sentence only has to stop
        // shrinking at kReadableCaption.
        if (c.lines) {
            EXPECT_EQ(L.pixelSize, c.wantSize) << c.words;
            EXPECT_EQ(L.lineTops.size(), c.lines) << c.words;
            EXPECT_TRUE(L.fits) << c.words;
        } else {
            EXPECT_EQ(L.pixelSize, c.wantSize) << c.words << ": shrinks only to the readable size";
        }
    }
}

}  // namespace
