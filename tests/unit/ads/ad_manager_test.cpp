/*
 * Follows an ad request through its whole life: it is logged, sent to the host under the
 * placement's name, and its callback is kept until a completion report runs it. Completion arrives
 * either as a queued host message delivered by a frame, or directly from inside the host call. The
 * report carries no placement, so the current one decides which callback runs, and several tests
 * change it between request and report. Shared state is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/core_fixture.h"
#include "ads/ad_manager.h"
#include "platform/host/host.h"
#include "platform/log/log.h"

using namespace vd;
using AD = ADManager::ADName;

namespace {

// A host that records calls and can be told to lack a method, to throw, or to report the video
// as watched from inside the call (as a host may).
class FakeHost : public Host {
public:
    std::vector<std::string> calls;
    std::string missing;
    bool throws = false;
    bool completeInsideCall = false;
    HostCallResult Call(std::string_view method, const std::vector<std::string>&) override {
        // Recorded before the throw or the refusal, so the list shows attempts and not successes.
        calls.emplace_back(method);
        if (throws) throw std::runtime_error("activity gone");
        if (method == missing) return {false, "no such method"};
        if (completeInsideCall && ADManager::instance) ADManager::instance->Video_CallBack();
        return {};
    }
};

class AdTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ADManager::ResetShared();
        auto h = std::make_unique<FakeHost>();
        // The bridge takes ownership on the next line, so this raw pointer is good only while that
        // host stays installed.
        host = h.get();
        HostBridge::Install(std::move(h));
        // Messages still queued from an earlier test would otherwise reach this one's bridge.
        HostBridge::ClearMessages();
        // Report depends on this system, which delivers queued messages while frames run.
        engine.AddSystem(&messages);
        Log::ClearCaptured();
    }
    void TearDown() override {
        HostBridge::Install(nullptr);
        ADManager::ResetShared();
        CoreTest::TearDown();
    }
    void Report() {  // the host's completion message, through the main-thread queue
        HostBridge::SendMessage("ADManager", "Video_CallBack", "");
        Frames(1);
    }
    // Counts whole-line matches, so a longer line containing the text is not included.
    int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : Log::Captured()) n += l == line;
        return n;
    }
    FakeHost* host = nullptr;
    HostMessageSystem messages{world};
};

// Kept outside the component so it can still be read after the screen is destroyed.
int g_screenRewards = 0;
struct Screen : Component {
    void Reward() { ++g_screenRewards; }
};

}  // namespace

TEST_F(AdTest, EveryPlacementIsCalledByItsMemberNameAfterItsLogLine) {
    // Starts at 1 to skip None, which makes no call. The 23 calls expected below therefore mean a
    // count of 24 with None included.
    for (int i = 1; i < ADManager::kADNameCount; ++i) {
        AD name = static_cast<AD>(i);
        ADManager::ShowAD(name);
        ASSERT_EQ(host->calls.back(), ADNameToString(name));
        EXPECT_EQ(Log::Captured().back(), "ShowAD:" + std::string(ADNameToString(name)));
        EXPECT_EQ(ADManager::currentAD, name);
    }
    EXPECT_EQ(host->calls.size(), 23u);
    EXPECT_EQ(ADNameFromString("ShowItemBtn"), AD::ShowItemBtn);
    EXPECT_FALSE(ADNameFromString("ShowNothing"));
}

TEST_F(AdTest, NoneIsIgnoredSilently) {
    int granted = 0;
    // A real request comes first, so there is a current placement and a callback for None to
    // disturb. Its own callback would add 100, which keeps the two apart in the final count.
    ADManager::ShowAD(AD::ShowVideo_GetGift, [&] { ++granted; });
    host->calls.clear();
    Log::ClearCaptured();
    ADManager::ShowAD(AD::None, [&] { granted += 100; });
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_EQ(ADManager::currentAD, AD::ShowVideo_GetGift);
    Frames(1);
    Report();
    EXPECT_EQ(granted, 1) << "the table still holds the gift callback, not the None one";
}

TEST_F(AdTest, CompletionRunsTheCurrentPlacementsCallback) {
    int bonus = 0, skip = 0;
    ADManager::ShowAD(AD::ShowVideo_DoubleReward, [&] { ++bonus; });
    Frames(1);
    Report();
    Report();  // a second report runs it again
    EXPECT_EQ(bonus, 2);
    EXPECT_EQ(LogCount("视频回调"), 2);

    ADManager::ShowAD(AD::ShowVideo_SkipLevel, [&] { ++skip; });
    // Passes no callback but still becomes the current placement, so the report no longer reaches
    // the skip reward.
    ADManager::ShowAD(AD::ShowRestart);  // requested before the host reported
    Report();
    EXPECT_EQ(skip, 0) << "the report finds the restart placement's empty entry";
    EXPECT_EQ(bonus, 2);

    int second = 0;
    // If the replaced callback still ran, bonus would end at 12 instead of 2.
    ADManager::ShowAD(AD::ShowVideo_DoubleReward, [&] { bonus += 10; });
    ADManager::ShowAD(AD::ShowVideo_DoubleReward, [&] { ++second; });
    Report();
    EXPECT_EQ(second, 1) << "a new request replaces the callback";
    EXPECT_EQ(bonus, 2);
}

TEST_F(AdTest, ACompletionBeforeAnyRequestOnlyLogs) {
    // Made by hand, because no request has created a bridge and the message needs an object of
    // this name to land on.
    GameObject* o = world.CreateObject("ADManager");
    o->AddComponent<ADManager>();
    Frames(1);
    Report();
    EXPECT_EQ(LogCount("视频回调"), 1);
    EXPECT_EQ(ADManager::currentAD, AD::None);
}

TEST_F(AdTest, HostFailuresAreSwallowedAfterTheLogLine) {
    host->missing = "ShowWinAndLose";
    ADManager::ShowAD(AD::ShowWinAndLose);
    // Being the last captured line, it also shows that the failed call logged nothing after it.
    EXPECT_EQ(Log::Captured().back(), "ShowAD:ShowWinAndLose");
    EXPECT_EQ(ADManager::currentAD, AD::ShowWinAndLose);
    host->throws = true;
    ADManager::ShowAD(AD::ShowPause);  // must not throw
    EXPECT_EQ(ADManager::currentAD, AD::ShowPause);
    HostBridge::Install(nullptr);  // no host at all
    ADManager::ShowAD(AD::ShowHome);
    EXPECT_EQ(ADManager::currentAD, AD::ShowHome);
}

TEST_F(AdTest, AHostThatReportsInsideTheCallStillFindsTheCallback) {
    host->completeInsideCall = true;
    int gift = 0;
    // There is no Report here: the callback runs before ShowAD returns, which works only if it is
    // stored before the host is called.
    ADManager::ShowAD(AD::ShowVideo_GetGift, [&] { ++gift; });
    EXPECT_EQ(gift, 1);
}

TEST_F(AdTest, TheBridgeSurvivesSceneLoadsWithItsPendingCallback) {
    SceneManager::Register("A", 0, [](World& w) { w.CreateObject("a"); });
    SceneManager::Register("B", 1, [](World& w) { w.CreateObject("b"); });
    SceneManager::LoadScene(0);
    Frames(1);
    int gift = 0;
    ADManager::ShowAD(AD::ShowVideo_GetGift, [&] { ++gift; });
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    ASSERT_TRUE(ADManager::instance);
    EXPECT_EQ(ADManager::currentAD, AD::ShowVideo_GetGift);
    // The object found by path is the registered bridge itself, so the message sent by name
    // reaches the one holding the callback.
    EXPECT_EQ(world.FindPath("ADManager"), &ADManager::instance->gameObject());
    Report();
    EXPECT_EQ(gift, 1);
}

TEST_F(AdTest, ARewardWhoseOwnerIsGoneIsDroppedButAFreeClosureIsGranted) {
    GameObject* screen = world.CreateObject("screen");
    auto* s = screen->AddComponent<Screen>();
    Frames(1);
    // Built from an object and a method, so the callback has an owner whose loss can be noticed.
    // The lambda further down has none and is run regardless.
    ADManager::ShowAD(AD::ShowVideo_DoubleReward, Callback(s, &Screen::Reward));
    Destroy(screen);
    Frames(1);
    Report();
    EXPECT_EQ(g_screenRewards, 0);
    EXPECT_TRUE(Log::CapturedContains("dropped"));

    int coins = 0;
    int amount = 250;
    ADManager::ShowAD(AD::ShowVideo_BuyMoney, [&coins, amount] { coins += amount; });
    Report();
    EXPECT_EQ(coins, 250);
}

TEST_F(AdTest, ALostBridgeIsRemadeWithAnEmptyTable) {
    int gift = 0;
    ADManager::ShowAD(AD::ShowVideo_GetGift, [&] { ++gift; });
    Frames(1);
    Destroy(&ADManager::instance->gameObject());
    Frames(1);
    EXPECT_FALSE(ADManager::instance);
    // Requesting anything recreates the bridge, here with a placement that stores no callback.
    ADManager::ShowAD(AD::ShowRestart);
    ASSERT_TRUE(ADManager::instance);
    // Without this the report would look up the restart entry, which is empty anyway, and the test
    // would pass without proving that the gift callback is gone.
    ADManager::currentAD = AD::ShowVideo_GetGift;  // as if the host reported the old video
    Frames(1);
    Report();
    EXPECT_EQ(gift, 0) << "callbacks stored before the bridge was lost are gone";
}

TEST_F(AdTest, ASecondBridgeInASceneDoesNotReplaceTheRegisteredOne) {
    ADManager::ShowAD(AD::ShowRestart);
    ADManager* first = ADManager::instance.get();
    // Shares both name and component type with the first, so only the registered pointer tells
    // them apart.
    world.CreateObject("ADManager")->AddComponent<ADManager>();
    Frames(2);
    EXPECT_EQ(ADManager::instance.get(), first);
}
