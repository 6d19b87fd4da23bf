#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "platform/core/time.h"
#include "platform/host/desktop_host.h"
#include "platform/host/desktop_overlay.h"
#include "platform/host/host.h"
#include "ui_fixture.h"

using namespace vd;

namespace {

// Counts the reward callbacks; returning false leaves other messages unhandled, so they cannot
// disturb the count.
struct VideoReceiver : Component {
    int videos = 0;
    bool OnMessage(std::string_view method, const std::string&) override {
        if (method != "Video_CallBack") return false;
        ++videos;
        return true;
    }
};

}  // namespace

class DesktopOverlayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        HostBridge::ClearMessages();
        Install({});
    }
    // The bridge is reached through static calls and outlives the fixture, so the host and waiting
    // messages are dropped here or the next test would inherit them.
    void TearDown() override {
        HostBridge::Install(nullptr);
        HostBridge::ClearMessages();
        UiTest::TearDown();
    }
    // May be called again within a test to change the configuration. The bridge takes ownership of
    // the host, so the raw pointer is taken before the move and goes stale at the next install.
    // The message system and receiver are set up once, which keeps the video count across
    // installs, while the overlay is rebuilt for the new host.
    void Install(DesktopHostConfig config) {
        auto owned = std::make_unique<DesktopHost>(std::move(config), GameHostMethods());
        host = owned.get();
        HostBridge::Install(std::move(owned));
        if (!receiver) {
            engine.AddSystem(&messages);
            receiver = world.CreateObject("ADManager")->AddComponent<VideoReceiver>();
        }
        if (overlay) Destroy(&overlay->gameObject());
        overlay = DesktopOverlay::Install(world, *host);
        Frames(1);
    }
    // The same button closes early and collects the reward; what it does depends on the countdown.
    // Passing true lets the path find the object while it is inactive.
    GameObject* Close() { return world.FindPath("AdOverlay/Close", true); }
    bool CardShown() { return world.FindPath("AdOverlay", true)->activeInHierarchy(); }

    HostMessageSystem messages{world};
    DesktopHost* host = nullptr;
    DesktopOverlay* overlay = nullptr;
    VideoReceiver* receiver = nullptr;
};

TEST_F(DesktopOverlayTest, ClosingARewardedVideoEarlyGrantsNothing) {
    HostBridge::Call("ShowVideo_GetGift");
    Frames(1);
    EXPECT_TRUE(CardShown());
    // Sixty frames are about one second, well short of the five-second countdown.
    Frames(60);
    Tap(Close());
    Frames(3);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(receiver->videos, 0);
    EXPECT_FALSE(host->pendingRewarded().has_value());
}

TEST_F(DesktopOverlayTest, CollectingAfterTheCountdownSendsTheCallbackOnceEvenWhenPaused) {
    Time::SetTimeScale(0);
    HostBridge::Call("ShowVideo_DoubleReward");
    Frames(1);
    auto* countdown = world.FindPath("AdOverlay/Countdown", true)->GetComponent<Text>();
    EXPECT_EQ(countdown->text(), "5");
    Frames(4 * 60);
    EXPECT_EQ(countdown->text(), "1") << "real time runs while the game clock stands still";
    // That makes 303 frames since the call, just over five seconds at 60 a second, so the
    // countdown has run out.
    Frames(62);
    EXPECT_EQ(countdown->text(), "");
    EXPECT_EQ(world.FindPath("AdOverlay/Close/Text", true)->GetComponent<Text>()->text(), "Collect reward");
    Tap(Close());
    Frames(5);
    EXPECT_EQ(receiver->videos, 1);
    EXPECT_FALSE(CardShown());
    // The time scale is global and would stay at zero for later tests.
    Time::SetTimeScale(1);
}

TEST_F(DesktopOverlayTest, TheCardSwallowsEveryPointerMeantForTheGame) {
    int clicks = 0;
    Button* play = CreateButton(canvas, "Play", {{0.5f, 0.5f}, {0, 0}, {400, 400}}, "Play");
    play->onClick.AddListener([&] { ++clicks; });
    Input::TouchDown(9, {100, 100});  // a finger already on the game
    Frames(1);
    HostBridge::Call("ShowVideo_SkipLevel");
    Frames(1);
    Tap(&play->gameObject());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Input::FindTouch(9), nullptr) << "the game's finger was cancelled and is gone";
    host->FinishRewardedVideo();  // a script's video-done
    Frames(2);
    EXPECT_FALSE(CardShown());
    // The same tap now counts, which shows that the card stopped the earlier one and not a
    // misplaced button.
    Tap(&play->gameObject());
    EXPECT_EQ(clicks, 1);
    Input::TouchUp(9, {100, 100});
}

TEST_F(DesktopOverlayTest, PlainPlacementsShowAOneSecondCardOnlyWhenAsked) {
    HostBridge::Call("ShowPause");
    Frames(1);
    EXPECT_FALSE(CardShown());
    DesktopHostConfig config;
    config.interstitial = true;
    Install(config);
    HostBridge::Call("ShowPause");
    Frames(1);
    EXPECT_TRUE(CardShown());
    // One frame more than a second at 60 frames a second; nobody taps, so the card has to leave by
    // itself.
    Frames(61);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(receiver->videos, 0);
}
