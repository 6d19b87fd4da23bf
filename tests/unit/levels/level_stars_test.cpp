/*
 * Checks how saved star counts become pictures on level buttons and how locks open from saved
 * progress. Each component sits on a child object, takes the level number from its parent button's
 * name and reads a settings key made of a mode prefix and an index. The tests write those keys
 * first, then run frames and inspect the image, the lock and the button.
 */
#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "levels/level_stars.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

using namespace vd;

class LevelStarsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Prefs::Use(&store);
        Log::ClearCaptured();
    }
    // The order matters: the scene goes while the store is still attached, and the store is
    // detached before this fixture, which owns it, is destroyed.
    void TearDown() override {
        world.ClearScene();
        Prefs::Use(nullptr);
        CoreTest::TearDown();
    }
    GameObject* LevelButton(const char* name) {
        GameObject* b = world.CreateObject(name);
        b->AddComponent<Button>();
        return b;
    }
    // LevelStars is handed its image, while LevelStar gets none from here. The branch is resolved
    // at compile time, so T needs a theImage member only when it is LevelStars.
    template <class T>
    UiImage* StarsUnder(GameObject* button) {
        GameObject* o = world.CreateObject("Stars", button);
        UiImage* img = o->AddComponent<UiImage>();
        T* s = o->AddComponent<T>();
        if constexpr (std::is_same_v<T, LevelStars>) s->theImage = img->HandleAs<UiImage>();
        return img;
    }
    // Recognizes the count by comparing textures with the four row sprites, for 0 to 3 stars; -1
    // means that the image shows none of them.
    int StarsShown(const UiImage* img) {
        for (int k = 0; k < 4; ++k) {
            if (img->sprite.texture == StarRowSprites()[static_cast<std::size_t>(k)].texture) return k;
        }
        return -1;
    }
    SettingsStore store{""};
};

TEST_F(LevelStarsTest, LevelStarReadsTheIndexBelowItsButtonAndLevelStarsTheNumberItself) {
    // The two keys hold different counts, so a component reading its neighbour's key is caught.
    // For button "5" LevelStar reads p_4 and shows 2, LevelStars reads p_5 and shows 3; button "9"
    // has nothing saved and shows 0.
    Prefs::SetInt("p_4", 2);
    Prefs::SetInt("p_5", 3);
    UiImage* star = StarsUnder<LevelStar>(LevelButton("5"));
    UiImage* stars = StarsUnder<LevelStars>(LevelButton("5"));
    UiImage* fresh = StarsUnder<LevelStar>(LevelButton("9"));
    Frames(1);
    EXPECT_EQ(StarsShown(star), 2);
    EXPECT_EQ(StarsShown(stars), 3);
    EXPECT_EQ(StarsShown(fresh), 0);
}

TEST_F(LevelStarsTest, AButtonNameThatIsNoNumberLogsAndFallsBackToZero) {
    // A count under p_0 separates the two meanings of zero: the fallback is level number 0, whose
    // saved single star is shown, not zero stars.
    Prefs::SetInt("p_0", 1);
    UiImage* stars = StarsUnder<LevelStars>(LevelButton("Bonus"));
    Frames(1);
    EXPECT_TRUE(Log::CapturedContains("parsing failed"));
    EXPECT_EQ(StarsShown(stars), 1);
}

TEST_F(LevelStarsTest, ALockGoesOnceThePreviousLevelOfItsModeIsFinished) {
    struct Case { const char* prefix; const char* storedKey; bool open; };
    const Case cases[] = {
        {"career_", "career_3", true},   // button 5 opens with career index 3
        {"career_", "career_4", false},  // its own index does not count
        {"career_", "p_3", false},       // another mode's progress does not count
        {"p_", "p_3", true},
    };
    for (const Case& c : cases) {
        world.ClearScene();
        // The store lives through all cases, so progress from an earlier one would open later
        // locks.
        store.SetInt("career_3", 0);
        store.SetInt("career_4", 0);
        store.SetInt("p_3", 0);
        Prefs::SetInt(c.storedKey, 1);
        GameObject* button = LevelButton("5");
        GameObject* lock = world.CreateObject("Lock", button);
        lock->AddComponent<Locks>()->str = c.prefix;
        // Opening destroys the lock object, after which a raw pointer could not be tested; the
        // handle turns false instead.
        Handle<GameObject> h = lock->handle();
        Frames(2);
        EXPECT_EQ(!h, c.open) << c.prefix << " with " << c.storedKey;
        EXPECT_EQ(button->GetComponent<Button>()->interactable, c.open) << c.prefix << " with " << c.storedKey;
    }
}
