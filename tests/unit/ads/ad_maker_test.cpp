/*
 * Checks at which moments an ad placement turns into a host call. A recording host notes the
 * method names it receives, and each test builds objects, runs frames or clicks, then compares
 * that list. The ad manager's state is static, so the fixture resets it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/core_fixture.h"
#include "ads/ad_button_cilck.h"
#include "ads/ad_maker.h"
#include "platform/core/game_object.h"
#include "platform/host/host.h"
#include "platform/log/log.h"
#include "platform/ui/controls.h"

using namespace vd;

namespace {

// Writes to a vector it does not own, so it must be uninstalled before that vector goes.
struct RecordingHost : Host {
    std::vector<std::string>* calls;
    explicit RecordingHost(std::vector<std::string>* c) : calls(c) {}
    HostCallResult Call(std::string_view method, const std::vector<std::string>&) override {
        calls->emplace_back(method);
        return {};
    }
};

}  // namespace

class AdMakerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ADManager::ResetShared();
        HostBridge::Install(std::make_unique<RecordingHost>(&calls));
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The host goes first, so nothing can add to calls while the world is being torn down.
        HostBridge::Install(nullptr);
        ADManager::ResetShared();
        CoreTest::TearDown();
    }
    // The fields are set after AddComponent, so callers run a frame before they expect a request.
    ADMaker* Make(GameObject* o, ADMaker::ADShowPoint when, ADManager::ADName ad) {
        auto* m = o->AddComponent<ADMaker>();
        m->ShowTime = when;
        m->AD = ad;
        return m;
    }
    std::vector<std::string> calls;
};

TEST_F(AdMakerTest, APlacementLeftAtNoneRequestsNothingWhateverTheMoment) {
    for (auto when : {ADMaker::ADShowPoint::Start, ADMaker::ADShowPoint::Enable, ADMaker::ADShowPoint::Click}) {
        GameObject* o = world.CreateObject("Panel");
        auto* button = o->AddComponent<Button>();
        Make(o, when, ADManager::ADName::None);
        Frames(2);
        button->onClick.Invoke();
        // Hiding and showing again gives the Enable placement a second moment, after the click has
        // covered the Click one.
        o->SetActive(false);
        o->SetActive(true);
        Frames(1);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Log::CapturedContains("ShowAD:"));
}

TEST_F(AdMakerTest, OnEnableRequestsAtEveryShowingAndOnStartOnlyOnce) {
    GameObject* store = world.CreateObject("StorePanel");
    Make(store, ADMaker::ADShowPoint::Enable, ADManager::ADName::ShowStore);
    GameObject* gift = world.CreateObject("GiftPanel");
    Make(gift, ADMaker::ADShowPoint::Start, ADManager::ADName::ShowGift);
    Frames(1);
    // The frame above was the first showing, and two more rounds make three. The gift panel goes
    // through the same rounds, which shows that Start does not repeat.
    for (int i = 0; i < 2; ++i) {
        store->SetActive(false);
        gift->SetActive(false);
        Frames(1);
        store->SetActive(true);
        gift->SetActive(true);
        Frames(1);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowStore"), 3) << "opened three times";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowGift"), 1);
}

TEST_F(AdMakerTest, OnClickListensToTheObjectsButtonAndNeverRequestsWithoutOne) {
    GameObject* plain = world.CreateObject("Plain");
    Make(plain, ADMaker::ADShowPoint::Click, ADManager::ADName::ShowCameraChange);
    GameObject* withButton = world.CreateObject("Camera");
    auto* button = withButton->AddComponent<Button>();
    Make(withButton, ADMaker::ADShowPoint::Click, ADManager::ADName::ShowCameraChange);
    // Both objects ask for the same placement, so a request from the one without a button would
    // show up as an extra entry.
    Frames(2);
    EXPECT_TRUE(calls.empty()) << "nothing before a click";
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowCameraChange", "ShowCameraChange"}));
    // A second subscription would have turned the two clicks into four requests.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(AdMakerTest, ButtonHandlersWriteTheirLabelThenRequestTheirPlacement) {
    // The placement text serves three checks: the host method name, the end of the log line and
    // the key into the callback table.
    struct Case {
        void (AD_ButtonCilck::*handler)();
        const char* label;
        const char* placement;
    } cases[] = {
        {&AD_ButtonCilck::ShowGiftYS, "礼物页YS", "ShowGift"},
        {&AD_ButtonCilck::ShowStoreYS, "商店页YS", "ShowStore"},
        {&AD_ButtonCilck::ShowQuitYS, "退出按钮YS", "ShowQuitBtn"},
        {&AD_ButtonCilck::ShowSettingYS, "设置按钮YS", "ShowSettingBtn"},
        {&AD_ButtonCilck::ShowGarageYS, "车库按钮YS", "ShowGarage"},
    };
    auto* handlers = world.CreateObject("Menu")->AddComponent<AD_ButtonCilck>();
    Frames(1);
    for (const Case& c : cases) {
        // Cleared for each case, so index 0 is this handler's own label and the call list holds
        // its single request.
        Log::ClearCaptured();
        calls.clear();
        (handlers->*c.handler)();
        std::vector<std::string> lines = Log::Captured();
        ASSERT_GE(lines.size(), 2u) << c.label;
        EXPECT_EQ(lines[0], c.label);
        EXPECT_EQ(lines[1], std::string("ShowAD:") + c.placement);
        EXPECT_EQ(calls, (std::vector<std::string>{c.placement}));
        EXPECT_FALSE(static_cast<bool>((*ADManager::callBackDictionary)[*ADNameFromString(c.placement)])) << "no callback";
    }
}
