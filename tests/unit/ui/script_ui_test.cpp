/*
 * Runs short text scripts through a ScriptRunner that has the interface commands added, against a
 * live canvas with one active and one inactive button. Each test judges a script by its exit code,
 * the messages it wrote to stderr and the events the button raised. The runner and the touch input
 * live as long as the test, so a finger put down by one Run can be lifted by the next.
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
        hidden = CreateButton(canvas, "Hidden", {{0.5f, 0.5f}, {0, 300}, {300, 100}}, "Hidden");
        hidden->gameObject().SetActive(false);
        Frames(1);
    }
    // Returns the script's exit code and overwrites errors with what this one script wrote to
    // stderr, so messages of an earlier Run are gone.
    int Run(const std::string& text, std::string* errors) {
        testing::internal::CaptureStderr();
        int code = runner.Run(runner.Parse(text));
        *errors = testing::internal::GetCapturedStderr();
        return code;
    }
    ScriptRunner runner{engine, 1.0 / 60.0, nullptr};
    Button* button = nullptr;
    Button* hidden = nullptr;
    int clicks = 0;
};

TEST_F(ScriptUiTest, TapGoesThroughTheFingersPathAndItsEffectIsVisibleToTheNextLine) {
    std::string errors;
    EXPECT_EQ(Run("tap Play\nexpect text Play/Text \"Play\"\nexpect active Hidden false\nexpect interactable Play true\n", &errors), 0)
        << errors;
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptUiTest, TappingAMissingOrInactiveObjectFailsWithAClearMessage) {
    std::string errors;
    // All three lines fail and all three messages are expected below: a failed line does not stop
    // the script, and the code is 1, not the number of failures.
    EXPECT_EQ(Run("tap Nowhere\ntap Hidden\nrelease Play\n", &errors), 1);
    EXPECT_NE(errors.find("no object Nowhere"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Hidden is inactive"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Play is not pressed"), std::string::npos) << errors;
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptUiTest, ExpectationsReportTheActualValue) {
    std::string errors;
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
    EXPECT_EQ(Run("press Play\nframes 5\n", &errors), 0) << errors;
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    // Lifts the finger the previous script left down; the click counted below comes with this
    // release.
    EXPECT_EQ(Run("release Play\n", &errors), 0) << errors;
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptUiTest, TiltAndRawTouchesChangeTheInputTheNextFramesSee) {
    std::string errors;
    // 960, 540 is the middle of the 1920x1080 screen, where the button is centred, so this raw
    // touch ends as a click on it.
    EXPECT_EQ(Run("tilt 0.5\ntouch down 3 960 540\n", &errors), 0) << errors;
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-6);
    ASSERT_NE(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::FindTouch(3)->position, Vec2(960, 540));
    EXPECT_EQ(Run("touch up 3 960 540\nframes 2\n", &errors), 0) << errors;  // down and up without a frame between: seen over two frames
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Run("touch sideways 3 1 1\n", &errors), 1);
}
