/*
 * Feeds the input layer by hand and checks what the game reads back: touches, tilt, typed text,
 * keys, gamepad and the activity counter. Input is shared static state, so the fixture resets it
 * before and after each test. ClearEdges stands for the end of a frame: it ages touch phases and
 * drops what lasts a single frame. The later tests send SDL events through FeedSdlEvent, which end
 * up in the same state.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

using namespace vd;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static TouchPhase PhaseOf(int id) {
        const Touch* t = Input::FindTouch(id);
        EXPECT_NE(t, nullptr) << "finger " << id;
        // The failure is already recorded above; returning a phase lets the test go on without
        // touching a null pointer.
        return t ? t->phase : TouchPhase::Canceled;
    }
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesFrameByFrame) {
    Input::TouchDown(3, {10, 20});
    EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
    Input::ClearEdges();
    EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);
    Input::TouchMove(3, {15, 22});
    EXPECT_EQ(PhaseOf(3), TouchPhase::Moved);
    // (15, 22) minus (10, 20). The next ClearEdges sets it back to zero although the finger is
    // still down.
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, Vec2(5, 2));
    Input::ClearEdges();
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, Vec2(0, 0));
    Input::TouchUp(3, {15, 22});
    EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
    // An ended touch stays readable for the rest of its frame and is removed here.
    Input::ClearEdges();
    EXPECT_EQ(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ADownAndUpInsideOneFrameIsSeenAsBeganThenEnded) {
    Input::TouchDown(1, {5, 5});
    // The lift is held back a frame. Otherwise a quick tap would never be seen as Began by code
    // that looks once a frame.
    Input::TouchUp(1, {6, 5});
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
    Input::ClearEdges();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(1)->position, Vec2(6, 5));
    Input::ClearEdges();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BlockingCancelsTheGamesFingersOnceAndHidesNewOnes) {
    Input::TouchDown(1, {5, 5});
    Input::ClearEdges();
    // Finger 1 was already known to the game, so it is shown as Canceled for one frame. Finger 2
    // comes later and is never shown to the game.
    Input::BlockGameTouches(true);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Canceled);
    Input::TouchDown(2, {50, 50});
    EXPECT_EQ(Input::FindTouch(2), nullptr);
    EXPECT_EQ(Input::allTouches().size(), 2u) << "the interface still sees both";
    Input::ClearEdges();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::BlockGameTouches(false);
    EXPECT_EQ(Input::touchCount(), 0) << "fingers that went down while blocked stay hidden until they lift";
    Input::TouchDown(3, {1, 1});
    EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
}

TEST_F(InputTest, TiltComesFromTheScriptThenTheSensorThenTheStick) {
    EXPECT_NEAR(Input::acceleration().x, 0, 1e-6);
    EXPECT_NEAR(Input::acceleration().z, -1, 1e-6) << "lying flat";
    Input::SetGamepadAxis(GamepadAxis::LeftX, -0.4f);
    EXPECT_NEAR(Input::acceleration().x, -0.4f, 1e-6);
    // The stick moves the tilt but does not count as a device reporting one; a sensor reading
    // does.
    EXPECT_FALSE(Input::tiltReported());
    Input::SetSensorAcceleration({0.2f, -0.1f, -0.97f});
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 1e-6);
    EXPECT_TRUE(Input::tiltReported());
    Input::SetTiltOverride(-0.5f);
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-6);
    // The two refusals differ. A bad sensor reading is dropped and 0.2 stays, while a NaN override
    // ends the override, so the result is 0.2 and not -0.5.
    Input::SetSensorAcceleration({NAN, 0, 0});
    Input::SetTiltOverride(NAN);
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 1e-6) << "non-numbers are refused";
}

TEST_F(InputTest, TypedInputKeepsItsOrderForOneFrame) {
    Input::TypeText("ş");
    Input::SetKey(Key::Backspace, true);
    // A held key that repeats adds an entry of its own, so one press and one repeat make two.
    Input::RepeatKey(Key::Backspace);
    ASSERT_EQ(Input::typed().size(), 3u);
    EXPECT_EQ(Input::typed()[0].text, "ş");
    EXPECT_EQ(Input::typed()[1].key, Key::Backspace);
    EXPECT_EQ(Input::typed()[2].key, Key::Backspace);
    Input::ClearEdges();
    EXPECT_TRUE(Input::typed().empty());
}

TEST_F(InputTest, EditingKeysHaveScriptNames) {
    for (Key k : {Key::Delete, Key::Home, Key::End, Key::F12, Key::Escape}) {
        // Goes from key to name and back, so a key without a name, or sharing one with another
        // key, would fail.
        auto back = KeyFromName(KeyName(k));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, k);
    }
}

TEST_F(InputTest, GamepadAxesAreClampedAndButtonsHaveEdges) {
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 3.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
    Input::SetGamepadAxis(GamepadAxis::LeftTrigger, -1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f) << "triggers do not go below 0";
    Input::SetGamepadButton(GamepadButton::A, true);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::ClearEdges();
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    // The down edge lasts one frame, the held state until the button is released.
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
}

#include "platform/input/sdl_input.h"

TEST_F(InputTest, SdlMouseAndFingersBecomeTouchesWithTheOriginBottomLeft) {
    Input::SetScreenSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    FeedSdlEvent(e);
    ASSERT_NE(Input::FindTouch(0), nullptr) << "the mouse is finger 0";
    // SDL counts y from the top, the touches from the bottom: 500 - 50 = 450.
    EXPECT_EQ(Input::FindTouch(0)->position, Vec2(100, 450));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 77;
    f.tfinger.fingerId = 123456789;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    FeedSdlEvent(f);
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch& finger = Input::touches()[1];
    EXPECT_EQ(finger.fingerId, 1) << "platform finger ids become small numbers";
    // SDL gives fingers as fractions of the window: 0.5 * 1000 = 500, and 500 - 0.25 * 500 = 375.
    EXPECT_EQ(finger.position, Vec2(500, 375));
    f.type = SDL_FINGERUP;
    FeedSdlEvent(f);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began) << "up in the same frame shows next frame";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    FeedSdlEvent(k);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "Escape is the back key";
    k.key.keysym.scancode = SDL_SCANCODE_J;
    FeedSdlEvent(k);
    EXPECT_TRUE(Input::GetKey(Key::J));
    // The screen size is shared too, so this test's 1000 by 500 is not left behind.
    Input::SetScreenSize(1280, 720);
}

TEST_F(InputTest, EveryPlayersInputCountsAsActivityButAStickAtRestDoesNot) {
    struct Case {
        const char* what;
        void (*feed)();
        bool counts;
    };
    // The rows run in order on one state. At the jitter row LeftX still stands at -0.6, so the
    // move to 0.04 is a real change and still must not count. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    const Case cases[] = {
        {"key press", [] { Input::SetKey(Key::Space, true); }, true},
        {"typed text", [] { Input::TypeText("a"); }, true},
        {"touch down", [] { Input::TouchDown(1, {5, 5}); }, true},
        {"pad button", [] { Input::SetGamepadButton(GamepadButton::A, true); }, true},
        {"stick pushed", [] { Input::SetGamepadAxis(GamepadAxis::LeftX, -0.6f); }, true},
        {"trigger pulled", [] { Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.9f); }, true},
        {"stick jitter at rest", [] { Input::SetGamepadAxis(GamepadAxis::LeftX, 0.04f); }, false},
        {"a key that is up reported up", [] { Input::SetKey(Key::Tab, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t before = Input::activity();
        c.feed();
        EXPECT_EQ(Input::activity() != before, c.counts);
    }
    // The count is taken after the touch goes down, since that alone is activity.
    Input::TouchDown(2, {1, 1});
    std::uint64_t before = Input::activity();
    Input::TouchMove(2, {1, 1});
    EXPECT_EQ(Input::activity(), before) << "a finger that did not move";
    Input::TouchMove(2, {4, 1});
    EXPECT_NE(Input::activity(), before) << "a dragging finger";
}
