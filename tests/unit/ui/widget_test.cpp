/*
 * Drives sliders, toggles and input fields with fingers and keys as a player would, and compares
 * their state with the events they raised. Listeners collect the reported values in order, so a
 * missing, doubled or unwanted report fails a test just as a wrong value does. Pointer positions
 * are computed from the 1920x1080 screen, where one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace vd;

class WidgetTest : public UiTest {};

// The slider's track: 500 wide at the screen centre, inset 10 for the handle, so values run
// from x 720 to 1200.
TEST_F(WidgetTest, SliderJumpsToAPressFollowsADragAndReportsEveryChange) {
    Slider* s = CreateSlider(canvas, "Slider", {{0.5f, 0.5f}, {0, 0}, {500, 60}}, 0, 10, 5);
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Frames(1);
    // A quarter along the track, x 840, is a quarter of the range 0 to 10, hence 2.5.
    Down(1, {720 + 480 * 0.25f, 540});
    EXPECT_NEAR(s->value(), 2.5f, 1e-4);
    // The finger also drifts 20 down, which must not matter: only x sets the value.
    Move(1, {720 + 480 * 0.75f, 560});
    EXPECT_NEAR(s->value(), 7.5f, 1e-4) << "follows at once, no drag threshold";
    Move(1, {5000, 540});
    EXPECT_EQ(s->value(), 10) << "clamped at the end";
    EXPECT_TRUE(s->pressed());
    Up(1, {5000, 540});
    EXPECT_FALSE(s->pressed()) << "the handle's pressed look ends with the finger";
    // Lifting the finger reports nothing more: three changes, three entries.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));

    // Clamped to 0 and reported as the fourth entry; the silent set below leaves the count at
    // four.
    s->SetValue(-3);
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(heard.back(), 0) << "a value set from code is reported too";
    s->SetValueWithoutNotify(4);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(WidgetTest, WholeNumberSlidersRoundAndTheHandleFollowsTheValue) {
    Slider* s = CreateSlider(canvas, "Gears", {{0.5f, 0.5f}, {0, 0}, {500, 60}}, 1, 5, 1);
    s->wholeNumbers = true;
    Frames(1);
    // 0.6 of the way from 1 to 5 is 1 + 4 * 0.6 = 3.4, which rounds to 3.
    Down(1, {720 + 480 * 0.6f, 540});  // 3.4
    EXPECT_EQ(s->value(), 3);
    Up(1, {720 + 480 * 0.6f, 540});
    ui.Layout();
    // Value 3 lies halfway from 1 to 5, so the handle rests at x 960 and not under the finger at
    // 1008.
    EXPECT_NEAR(s->handleRect->ScreenCenter().x, 720 + 480 * 0.5f, 1e-3);
}

TEST_F(WidgetTest, GrabbingTheHandleDoesNotMakeItJump) {
    Slider* s = CreateSlider(canvas, "Slider", {{0.5f, 0.5f}, {0, 0}, {500, 60}}, 0, 1, 0.5f);
    Frames(1);
    Down(1, {960 + 20, 540});  // on the handle, right of its centre
    EXPECT_NEAR(s->value(), 0.5f, 1e-4);
    // The grab offset of 20 is kept through the drag, so only the 48 moved count: 48 / 480 of the
    // track adds 0.1.
    Move(1, {960 + 20 + 48, 540});
    EXPECT_NEAR(s->value(), 0.6f, 1e-4);
    Up(1, {1028, 540});
}

TEST_F(WidgetTest, NonInteractableWidgetsIgnoreTheFinger) {
    Slider* s = CreateSlider(canvas, "Slider", {{0.5f, 0.5f}, {0, 200}, {500, 60}}, 0, 1, 0.5f);
    Toggle* t = CreateToggle(canvas, "Toggle", {{0.5f, 0.5f}, {0, -200}, {300, 60}}, "Manual", false);
    s->interactable = false;
    t->interactable = false;
    Frames(1);
    Tap(&s->gameObject());
    // The tap at the centre would leave the value at 0.5 on a working slider too. This press near
    // the left end, at y 540 + 200, would take it to about 0.02, so it is the one that proves the
    // finger is ignored.
    Down(1, {730, 740});
    Up(1, {730, 740});
    Tap(&t->gameObject());
    EXPECT_NEAR(s->value(), 0.5f, 1e-4);
    EXPECT_FALSE(t->isOn());
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Toggle* t = CreateToggle(canvas, "Toggle", {{0.5f, 0.5f}, {0, 0}, {300, 60}}, "Manual", false);
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Frames(1);
    EXPECT_FALSE(t->checkmark->activeSelf());
    Tap(&t->gameObject());
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->checkmark->activeSelf());
    Tap(&t->gameObject());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The check mark must follow the value even when listeners are not told.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->checkmark->activeSelf());
    EXPECT_EQ(heard.size(), 2u);
}

// A field limited to 8 letters, with the reports of its two events kept in order. It takes text
// only once it has the focus, so the tests tap it before typing.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        field = CreateInputField(canvas, "Plate", {{0.5f, 0.5f}, {0, 0}, {600, 80}}, "Number plate", 8);
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        Frames(1);
    }
    void Type(const std::string& s) {
        Input::TypeText(s);
        Frames(1);
    }
    // Shift goes down before the key and up after it, so the frame that sees the key also sees
    // shift. The second frame runs with the key up, which makes the next Press of the same key a
    // new one.
    void Press(Key k, bool shift = false) {
        if (shift) Input::SetKey(Key::LeftShift, true);
        Input::SetKey(k, true);
        Frames(1);
        Input::SetKey(k, false);
        if (shift) Input::SetKey(Key::LeftShift, false);
        Frames(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, MaximumLengthCountsLettersNotBytes) {
    Tap(&field->gameObject());
    ASSERT_TRUE(field->isFocused());
    Type("ÇĞİÖŞ");
    // Five letters are in, so only the first three of these seven fit. The result is 8 letters but
    // 16 bytes, and the caret stands at 8.
    Type("Üçğıöşü");
    EXPECT_EQ(field->text(), "ÇĞİÖŞÜçğ");
    EXPECT_EQ(field->caretPosition(), 8);
    Type("x");
    EXPECT_EQ(field->text(), "ÇĞİÖŞÜçğ") << "full: nothing more goes in";
    field->SetText("ABCDEFGHİJK");
    EXPECT_EQ(field->text(), "ABCDEFGH");
}

TEST_F(InputFieldTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
    Tap(&field->gameObject());
    Type("34 VD 42");
    Press(Key::Left, true);
    Press(Key::Left, true);
    // The text has 8 letters and the caret was at its end. The anchor stays there while the caret
    // moves back two, which selects "42".
    EXPECT_EQ(field->selectionAnchor(), 8);
    EXPECT_EQ(field->caretPosition(), 6);
    Type("ş");
    EXPECT_EQ(field->text(), "34 VD ş");
    Press(Key::Home, true);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "") << "Home with shift selects back to the start; Backspace takes the selection";
}

TEST_F(InputFieldTest, BackspaceDeleteHomeAndEndEditAroundTheCaret) {
    Tap(&field->gameObject());
    Type("ağaç");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "ağa");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(field->text(), "ğa");
    Press(Key::End);
    Type("ç");
    EXPECT_EQ(field->text(), "ğaç");
    Type("\n\t");
    EXPECT_EQ(field->text(), "ğaç") << "control characters never enter a one-line field";
    // Moving the caret and refusing the control characters report nothing; only the four real
    // changes do.
    EXPECT_EQ(changes, (std::vector<std::string>{"ağaç", "ağa", "ğa", "ğaç"}));
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit) {
    Tap(&field->gameObject());
    Type("VD");
    Press(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"VD"}));
    Type("zz");
    EXPECT_EQ(field->text(), "VD") << "an unfocused field takes no text";

    Tap(&field->gameObject());
    Down(2, {100, 100});  // empty canvas
    Up(2, {100, 100});
    EXPECT_FALSE(field->isFocused());
    // Losing the focus ends the edit and reports it, even though no letter was typed this time.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, DraggingAcrossTheTextSelectsIt) {
    Tap(&field->gameObject());
    Type("ABCDEF");
    // Ends the edit, so that the drag below has to give the field its focus back before the x can
    // go in.
    Press(Key::Return);
    ui.Layout();
    auto* text = field->textComponent.get();
    auto* rt = text->GetComponent<RectTransform>();
    const TextLayout& L = text->Layout(*rt);
    float y = rt->ScreenCenter().y;
    // Caret positions are relative to the text rectangle, so its left edge on the screen is added
    // to each. The extra 1 puts the finger just right of the wanted caret, which is then the
    // nearest one.
    float left = rt->localToScreen().Apply(rt->rect().min).x;
    Down(1, {left + L.carets[1].x + 1, y});
    Move(1, {left + L.carets[4].x + 1, y});
    Up(1, {left + L.carets[4].x + 1, y});
    EXPECT_EQ(field->selectionAnchor(), 1);
    EXPECT_EQ(field->caretPosition(), 4);
    Type("x");
    // Carets 1 and 4 enclose BCD, which the x replaces.
    EXPECT_EQ(field->text(), "AxEF");
}

TEST_F(InputFieldTest, ALongLineScrollsToKeepTheCaretInViewAndIsCutAtTheEdges) {
    // Lifts the limit of 8 set in SetUp, which would cut the line long before it filled the box.
    field->characterLimit = 0;
    Tap(&field->gameObject());
    Type("Çok uzun bir plaka yazısı: bu satır alana sığmaz, kaydırılır");
    Text* text = field->textComponent.get();
    auto* rt = text->GetComponent<RectTransform>();
    const TextLayout& L = text->Layout(*rt);
    float box = rt->rect().size().x;
    ASSERT_GT(L.extent.x, box);
    EXPECT_GT(text->scrollX, 0);
    // Subtracting scrollX turns a position in the text into one in the box.
    EXPECT_LE(L.carets.back().x - text->scrollX, box);
    EXPECT_GE(L.carets.back().x - text->scrollX, box - 10) << "the end of the line sits at the right edge";

    ui.BuildFrame();
    bool clipped = false;
    // A clip width below zero marks a batch without clipping, so one batch with zero or more is
    // enough.
    for (const DrawBatch2D& b : ui.drawList().batches) clipped = clipped || b.clip.width >= 0;
    EXPECT_TRUE(clipped);
    // The field spans x 660 to 1260; letters scrolled out of it are not drawn at all (a letter
    // cut by the edge may stick out by its width until the renderer clips it).
    for (const Vertex2D& v : ui.drawList().vertices) {
        EXPECT_GT(v.position.x, 660 - 40);
        EXPECT_LT(v.position.x, 1260 + 40);
    }

    Press(Key::Home);
    EXPECT_EQ(text->scrollX, 0) << "back at the start";
}
