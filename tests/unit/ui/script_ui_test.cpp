/*
 * Runs short scripts against a small UI and checks the result, the callbacks and the error text,
 * then points the runner's layout check at a mock screen of two panels. Both fixtures register the
 * UI commands on their own runner, build the controls and run one frame before a test body starts.
 * A script goes through Parse and Run; the returned code tells success (0) from failure (1), and
 * the messages come from captured stderr. State carries over between runs within a test, so the
 * order of the runs matters: a finger pressed in one script is released in the next.
 */
#include <gtest/gtest.h>

#include "app/script.h"
#include "app/script_ui.h"
#include "ui_fixture.h"

using namespace vd;

class ScriptUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddUiCommands(runner);
        button = CreateButton(canvas, "Play", {{0.5f, 0.5f}, {0, 0}, {300, 100}}, "Play");
        button->onClick.AddListener([this] { ++clicks; });
        // Hidden sits 300 above Play and both are 100 high, which leaves a gap of 200, so a touch
        // meant for Play cannot land on it.
        hidden = CreateButton(canvas, "Hidden", {{0.5f, 0.5f}, {0, 300}, {300, 100}}, "Hidden");
        hidden->gameObject().SetActive(false);
        Frames(1);
    }
    // Overwrites errors on each call, so a test must look at the messages of one run before
    // starting the next. The pointer is written without a check and must not be null. Googletest
    // allows one stderr capture at a time, so the capture is closed here before returning.
    int Run(const std::string& text, std::string* errors) {
        testing::internal::CaptureStderr();
        int code = runner.Run(runner.Parse(text));
        *errors = testing::internal::GetCapturedStderr();
        return code;
    }
    // Built from the base class's engine, which exists by then because base classes are
    // constructed before members. The commands are added later, in SetUp.
    ScriptRunner runner{engine, 1.0 / 60.0, nullptr};
    Button* button = nullptr;
    Button* hidden = nullptr;
    int clicks = 0;
};

TEST_F(ScriptUiTest, TapGoesThroughTheFingersPathAndItsEffectIsVisibleToTheNextLine) {
    std::string errors;
    EXPECT_EQ(Run("tap Play\nexpect text Play/Text \"Play\"\nexpect active Hidden false\nexpect interactable Play true\n", &errors), 0)
        << errors;
    // Exactly one: the touch-down and the lift of a tap must not each count as a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptUiTest, TappingAMissingOrInactiveObjectFailsWithAClearMessage) {
    std::string errors;
    // Three lines fail in one script and the checks below find a message for each, so a failing
    // line does not stop the ones after it. The code is still 1, not the number of failures.
    EXPECT_EQ(Run("tap Nowhere\ntap Hidden\nrelease Play\n", &errors), 1);
    EXPECT_NE(errors.find("no object Nowhere"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Hidden is inactive"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Play is not pressed"), std::string::npos) << errors;
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptUiTest, ExpectationsReportTheActualValue) {
    std::string errors;
    // Set directly on the component, so the script's first expectation is wrong. The other two are
    // wrong as well, because the caption is still "Play" and the object is active; each message
    // must quote the real value.
    button->interactable = false;
    EXPECT_EQ(Run("expect interactable Play true\nexpect text Play/Text \"Stop\"\nexpect active Play false\n", &errors), 1);
    EXPECT_NE(errors.find("actual false"), std::string::npos) << errors;
    EXPECT_NE(errors.find("actual \"Play\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("actual true"), std::string::npos) << errors;
}

TEST_F(ScriptUiTest, PressHoldsAFingerUntilRelease) {
    int presses = 0, releases = 0;
    button->onPress.AddListener([&] { ++presses; });
    button->onRelease.AddListener([&] { ++releases; });
    std::string errors;
    // The press ends with its script but the finger stays down: five more frames raise neither a
    // second press nor a release. The next Run lifts the same finger, and only then does the click
    // count.
    EXPECT_EQ(Run("press Play\nframes 5\n", &errors), 0) << errors;
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(Run("release Play\n", &errors), 0) << errors;
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptUiTest, TiltAndRawTouchesChangeTheInputTheNextFramesSee) {
    std::string errors;
    // Finger 3 goes down at the centre of the screen, where Play is anchored with no offset. That
    // is why lifting it at the same point gives the click checked below.
    EXPECT_EQ(Run("tilt 0.5\ntouch down 3 960 540\n", &errors), 0) << errors;
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-6);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::FindTouch(3)->position, Vec2(960, 540));
    EXPECT_EQ(Run("touch up 3 960 540\nframes 2\n", &errors), 0) << errors;  // down and up without a frame between: seen over two frames
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Run("touch sideways 3 1 1\n", &errors), 1);
}

// A win panel with its row of exits and a pause menu under a mirror: the two screens where
// overlapping controls and a picture drawn over a panel went unnoticed.
class LayoutCheckTest : public UiTest {
protected:
    // The two panels must not touch, or the baseline check would already report a fault.
    // Levelfinish is centred at 250 and 460 high, so it spans 20 to 480; pauseObje is centred at
    // -250 and 300 high, so it spans -400 to -100.
    void SetUp() override {
        UiTest::SetUp();
        AddUiCommands(runner);
        UiImage* panel = CreateImage(canvas, "Levelfinish", {{0.5f, 0.5f}, {0, 250}, {1240, 460}}, {0.1f, 0.1f, 0.1f, 1});
        CreateText(&panel->gameObject(), "Title", {{0.5f, 1}, {0, -60}, {1000, 100}}, "Level complete", 60);
        const char* exits[] = {"Menu", "LevelSelect", "Restart", "NextLevel"};
        for (int i = 0; i < 4; ++i) {
            // Centres fall at -450, -150, 150 and 450. Buttons 260 wide at a spacing of 300 leave
            // gaps of 40, and the last one ends at 580, inside the panel's half width of 620.
            buttons[i] = CreateButton(&panel->gameObject(), exits[i], {{0.5f, 0}, {-450.0f + i * 300.0f, 80}, {260, 100}}, exits[i]);
        }
        pause = CreateImage(canvas, "pauseObje", {{0.5f, 0.5f}, {0, -250}, {820, 300}}, {0.1f, 0.1f, 0.1f, 1});
        CreateText(&pause->gameObject(), "Paused", {{0.5f, 1}, {0, -60}, {700, 100}}, "Paused", 60);
        Frames(1);
    }
    // Returns an empty string when the layout passes, whatever else was printed, so tests can
    // compare with "" and show the faults when that fails.
    std::string Check() {
        std::string errors;
        testing::internal::CaptureStderr();
        int code = runner.Run(runner.Parse("expect layout fits\n"));
        errors = testing::internal::GetCapturedStderr();
        return code == 0 ? "" : errors;
    }
    // A picture laid on `over` at the pause title's place, drawn after everything on it.
    RawImage* Mirror(GameObject* over, Vec2 size) {
        // The title's place seen from the canvas centre: the pause panel's top edge is at -250 +
        // 150 = -100, and the title hangs 60 below it, at -160.
        auto* m = CreateUiObject(over, "image_Mirror", {{0.5f, 0.5f}, {0, -160}, size})->AddComponent<RawImage>();
        m->raycastTarget = false;  // a mirror takes no taps, so a finger's look finds nothing there
        return m;
    }
    ScriptRunner runner{engine, 1.0 / 60.0, nullptr};
    Button* buttons[4] = {};
    UiImage* pause = nullptr;
};

TEST_F(LayoutCheckTest, ControlsThatOverlapOrLeaveTheScreenFailTheCheck) {
    EXPECT_EQ(Check(), "") << "the panels as laid out";

    GameObject* next = &buttons[3]->gameObject();
    next->GetComponent<RectTransform>()->SetAnchoredPosition({150, 80});  // onto Restart
    std::string faults = Check();
    EXPECT_NE(faults.find("control 'Levelfinish/Restart' overlaps 'Levelfinish/NextLevel'"), std::string::npos) << faults;

    // The button now spans 750 to 1010 from the panel's centre, so part of it is still on the
    // screen. Being cut by the edge is the fault, in contrast to the next move, which puts it
    // wholly outside.
    next->GetComponent<RectTransform>()->SetAnchoredPosition({880, 80});  // past the screen's right edge
    faults = Check();
    EXPECT_NE(faults.find("control 'Levelfinish/NextLevel' runs off the screen"), std::string::npos) << faults;

    next->GetComponent<RectTransform>()->SetAnchoredPosition({5000, 80});  // parked with a slid-away panel
    EXPECT_EQ(Check(), "");
}

TEST_F(LayoutCheckTest, APictureDrawnOverPartOfAPanelFailsTheCheckFromAnyCanvas) {
    GameObject* above = CreateCanvas(world, "MirrorCanvas", 5);
    struct Case {
        const char* what;
        GameObject* over;
        Vec2 size;
        bool fault;
    } cases[] = {
        {"the mirror on the level's canvas", canvas, {480, 144}, true},
        {"the mirror on a canvas of its own", above, {480, 144}, true},
        {"a backdrop over the whole screen hides the panels on purpose", above, {4000, 4000}, false},
    };
    // The 480 x 144 picture hides the middle of the 700 x 100 title and leaves 110 showing at
    // either end, which counts as partly covered. The 4000 x 4000 one hides the title whole and
    // must pass.
    for (const Case& c : cases) {
        RawImage* mirror = Mirror(c.over, c.size);
        Frames(1);
        std::string faults = Check();
        if (c.fault) EXPECT_NE(faults.find("'pauseObje/Paused' is partly covered by 'image_Mirror'"), std::string::npos) << c.what << ": " << faults;
        else EXPECT_EQ(faults, "") << c.what;
        // Each case removes its own mirror and runs a frame, so the next one is judged with a
        // single picture in the scene. The check after the loop shows that the fault goes away
        // with the picture.
        world.Destroy(&mirror->gameObject());
        Frames(1);
    }
    EXPECT_EQ(Check(), "");
}
