#include <gtest/gtest.h>

#include <string>

#include "../physics/physics_fixture.h"
#include "ads/ad_manager.h"
#include "levels/level_buttons.h"
#include "localization/ad_overlay_captions.h"
#include "localization/localization_service.h"
#include "platform/core/game_object.h"
#include "platform/host/desktop_host.h"
#include "platform/host/desktop_overlay.h"
#include "platform/net/reachability.h"
#include "platform/net/web.h"
#include "platform/resources/font.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_system.h"
#include "scenes/catalogue.h"

using namespace vd;

namespace {

// Room a caption must leave at each end of its button, canvas units.
constexpr float kMargin = 12.0f;

class CaptionsFitTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Input::SetScreenSize(1280, 720);
        Reachability::SetMode(NetworkMode::Offline);  // no watcher thread for the menu's checks
        Prefs::Use(&store);
        Localization::LocalizationService::ResetSingleton();
        engine.AddSystem(&ui);
        engine.AddSystem(&tweens);
        SceneManager::ClearRegistry();
        RegisterScenes();
    }
    void TearDown() override {
        Web::Shutdown();  // the menu asks for its cross-promotion record
        Reachability::Shutdown();
        Tween::KillAll();
        world.ClearScene();
        Localization::LocalizationService::ResetSingleton();
        Level_Park::selectedLeveL_park = -1;
        SceneManager::ClearRegistry();
        SceneManager::Reset();
        Prefs::Use(nullptr);
        PhysicsTest::TearDown();
    }
    // Every panel shown at once, so every caption is laid out in its button.
    void ShowEverything() {
        for (const auto& o : world.objects()) o->SetActive(true);
        Frames(1);  // the labels shown just now fetch their texts when they start
        for (const auto& o : world.objects()) o->SetActive(true);
        UiSystem::Current()->Layout();
    }
    // The captions that do not sit on one line inside their button with the margin at each end.
    std::string CaptionsThatDoNotFit() {
        std::string bad;
        for (Button* b : world.FindObjectsOfType<Button>(true)) {
            Transform* t = b->transform().Find("Text");
            Text* caption = t ? t->gameObject().GetComponent<Text>() : nullptr;
            if (!caption || caption->text().empty()) continue;
            auto* rt = caption->GetComponent<RectTransform>();
            const TextLayout& L = caption->Layout(*rt);
            float scale = rt->canvasScale();
            float room = b->GetComponent<RectTransform>()->rect().size().x * scale - 2 * kMargin * scale;
            bool oneLine = caption->text().find('\n') != std::string::npos || L.lineTops.size() == 1;
            if (!L.fits || !oneLine || L.extent.x > room) {
                bad += "\n  " + b->gameObject().name() + ": \"" + caption->text() + "\" (" + std::to_string(L.extent.x) +
                       " px in " + std::to_string(room) + ", " + std::to_string(L.lineTops.size()) + " line(s))";
            }
        }
        return bad;
    }

    SettingsStore store{""};
    UiSystem ui;
    TweenSystem tweens;
};

}  // namespace

TEST_F(CaptionsFitTest, EveryCaptionOfTheMenuAndParkingScreensFitsItsButtonInBothLanguages) {
    struct Case { const char* scene; int level; };
    const Case scenes[] = {{"SelectParking", -1}, {"Parking", 0}, {"MainMenu", -1}};
    for (const char* language : {"English", "Turkish"}) {
        for (const Case& c : scenes) {
            Localization::LocalizationService::Instance()->Localization(language);
            Prefs::SetInt("language", std::string(language) == "Turkish" ? 1 : 0);  // what the menu applies
            SceneManager::LoadScene(c.scene);
            Frames(2);
            Level_Park::selectedLeveL_park = c.level;
            SceneManager::LoadScene(c.scene);
            Frames(3);
            ShowEverything();
            EXPECT_EQ(CaptionsThatDoNotFit(), "") << c.scene << " in " << language;
        }
    }
}

TEST_F(CaptionsFitTest, TheAdvertCardSpeaksTheGamesLanguageAndItsButtonFits) {
    DesktopHost host{DesktopHostConfig{}, GameHostMethods()};
    DesktopOverlay* overlay = DesktopOverlay::Install(world, host);
    FollowLanguage(*overlay);
    auto* service = Localization::LocalizationService::Instance();
    struct Case { const char* language; const char* close; const char* collect; };
    const Case cases[] = {{"Turkish", "Kapat", "Ödülü al"}, {"English", "Close", "Collect reward"}};
    for (const Case& c : cases) {
        service->Localization(c.language);
        EXPECT_EQ(overlay->captions().close, c.close);
        EXPECT_EQ(overlay->captions().collect, c.collect);
        host.onAdvert("ShowVideo_DoubleReward", true);
        Frames(1);
        Text* caption = world.FindPath("AdOverlay/Close/Text", true)->GetComponent<Text>();
        EXPECT_EQ(caption->text(), c.close);
        ShowEverything();
        EXPECT_EQ(CaptionsThatDoNotFit(), "") << c.language;
        overlay->Close();
    }
}
