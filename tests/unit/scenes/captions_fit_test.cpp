/*
 * Loads the menu and parking scenes in English and Turkish and measures every button caption as it
 * is laid out, then does the same for the advert card. The fixture connects a settings store, the
 * UI and the tweens to the physics test world, and takes the shared state down again after each
 * test. A check runs in a fixed order: choose the language, load or open the screen, run some
 * frames, call ShowEverything, then CaptionsThatDoNotFit. The last step returns a list of
 * offenders, so an empty string means success and a failure prints each bad caption with its
 * sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../physics/physics_fixture.h"
#include "ads/ad_manager.h"
#include "levels/level_buttons.h"
#include "localization/ad_overlay_captions.h"
#include "localization/counted_text.h"
#include "localization/text_keys.h"
#include "localization/localization_service.h"
#include "localization/ui_kit.h"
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
        // Captions are judged in screen pixels, so the screen size is pinned to keep the results
        // the same on any machine.
        Input::SetScreenSize(1280, 720);
        Reachability::SetMode(NetworkMode::Offline);  // no watcher thread for the menu's checks
        Prefs::Use(&store);
        Localization::LocalizationService::ResetSingleton();
        engine.AddSystem(&ui);
        engine.AddSystem(&tweens);
        // Registrations left by an earlier test are dropped first, so only the scenes registered
        // here can be loaded.
        SceneManager::ClearRegistry();
        RegisterScenes();
    }
    // Most of this state is static and outlives the fixture. Prefs must let go of the store here,
    // because the store is a member and is destroyed soon after.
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
        // Start code that ran in that frame may have hidden panels again, so everything is
        // switched on a second time. Layout is then called directly, since another frame could
        // hide them once more.
        for (const auto& o : world.objects()) o->SetActive(true);
        UiSystem::Current()->Layout();
    }
    // The captions that do not fit inside their button with the margin at each end, or that
    // shrank below the readable size to get there (a long one wraps first).
    std::string CaptionsThatDoNotFit() {
        // Stays empty while all captions fit; each misfit adds a line with its button, text,
        // width, room and letter size.
        std::string bad;
        for (Button* b : world.FindObjectsOfType<Button>(true)) {
            Transform* t = b->transform().Find("Text");
            Text* caption = t ? t->gameObject().GetComponent<Text>() : nullptr;
            if (!caption || caption->text().empty()) continue;
            auto* rt = caption->GetComponent<RectTransform>();
            const TextLayout& L = caption->Layout(*rt);
            float scale = rt->canvasScale();
            // The margin is in canvas units, so it is scaled like the width. A button 200 units
            // wide at scale 0.5 leaves 200 * 0.5 - 2 * 12 * 0.5 = 88 px.
            float room = b->GetComponent<RectTransform>()->rect().size().x * scale - 2 * kMargin * scale;
            // A caption designed smaller than kReadableCaption is held only to its own font size,
            // so this catches shrinking and not a small design. The limit is rounded to whole
            // pixels to compare with pixelSize.
            const int readable = static_cast<int>(std::lround(std::min(caption->fontSize, kReadableCaption) * scale));
            if (!L.fits || L.extent.x > room || L.pixelSize < readable) {
                bad += "\n  " + b->gameObject().name() + ": \"" + caption->text() + "\" (" + std::to_string(L.extent.x) +
                       " px in " + std::to_string(room) + ", " + std::to_string(L.pixelSize) + " px letters)";
            }
        }
        return bad;
    }

    SettingsStore store{""};
    UiSystem ui;
    TweenSystem tweens;
};

}  // namespace

TEST_F(CaptionsFitTest, EveryCaptionOfTheMenuAndParkingScreensFitsItsButtonAtAReadableSizeInBothLanguages) {
    struct Case { const char* scene; int level; };
    // A level of -1 means none is selected, the value TearDown also restores.
    const Case scenes[] = {{"SelectParking", -1}, {"Parking", 0}, {"MainMenu", -1}};
    for (const char* language : {"English", "Turkish"}) {
        for (const Case& c : scenes) {
            Localization::LocalizationService::Instance()->Localization(language);
            // Without this the main menu would apply the stored language over the one just chosen.
            Prefs::SetInt("language", std::string(language) == "Turkish" ? 1 : 0);  // what the menu applies
            SceneManager::LoadScene(c.scene);
            Frames(2);
            // Set after the first load has run, so nothing that load did to the selection
            // survives. The second load starts with this level and is the one measured.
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
    // Called once, before the loop: the checks below rely on the overlay's captions changing with
    // each later switch of language.
    FollowLanguage(*overlay);
    auto* service = Localization::LocalizationService::Instance();
    struct Case { const char* language; const char* close; const char* collect; const char* drift; };
    const Case cases[] = {{"Turkish", "Kapat", "Ödülü al", "Drifti oyundan çıkana dek açmak için izle"},
                          {"English", "Close", "Collect reward", "Watch to open Drift until you quit"}};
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
        // The first card is closed so that the next advert opens on its own.
        overlay->Close();
        // The card says what the video is for, in the player's words, never the placement's name.
        host.onAdvert("ShowVideo_UnlockMode3", true);
        Frames(1);
        EXPECT_EQ(world.FindPath("AdOverlay/Placement", true)->GetComponent<Text>()->text(), c.drift) << c.language;
        overlay->Close();
        // The number goes into a whole translated phrase, not beside a translated word: 5 gives
        // "Collected 5" in English but "Toplanan: 5", with a colon, in Turkish.
        EXPECT_EQ(CountedText(TextKeys::level_collected, "Collected {0}", 5),
                  std::string(c.language) == "Turkish" ? "Toplanan: 5" : "Collected 5");
        EXPECT_EQ(CountedText(TextKeys::drift_point, "POINT: {0}", 101), std::string(c.language) == "Turkish" ? "PUAN: 101" : "POINT: 101");
    }
}
