/*
 * Runs localized labels in a game world against two small CSV tables and reads back what their
 * text components show. The fixture points the text resources, the preferences and the
 * localization singleton at its own state before a test and withdraws it afterwards. Tests build
 * labels, set their keys and then run a frame, after which the texts are filled in. Language
 * switches go through the singleton, which tells its listeners, the labels among them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/core_fixture.h"
#include "localization/localization_service.h"
#include "localization/ui_localization.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/text_resources.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"

using namespace vd;
using Localization::LocalizationService;

class LabelTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        oldRoot = TextResources::root();
        // The process id keeps test programs running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("velmora-labels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Localization");
        std::ofstream(dir / "Localization" / "English.csv") << "Key,Text\nplay,Play\nhint,Drive\\nslowly\nfree,Free\nmap,map\n";
        std::ofstream(dir / "Localization" / "Turkish.csv") << "Key,Text\nplay,Oyna\nhint,Yavaş\\nsür\nfree,Serbest\nmap,harita\n";
        TextResources::SetRoot(dir.string());
        Prefs::Use(&store);
        Prefs::SetString("localization", "English");
        LocalizationService::ResetSingleton();
    }
    void TearDown() override {
        // The objects go while the service is still there, and the folder is deleted only once the
        // root points elsewhere.
        world.ClearScene();
        Prefs::Use(nullptr);
        LocalizationService::ResetSingleton();
        TextResources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        CoreTest::TearDown();
    }
    template <class L = UILocalization>
    L* Label(const char* name, const char* key) {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<Text>();
        auto* l = o->AddComponent<L>();
        l->Key = key;
        return l;
    }
    std::string Shown(UILocalization* l) { return l->GetComponent<Text>()->text(); }
    std::filesystem::path dir;
    std::string oldRoot;
    SettingsStore store{""};
};

TEST_F(LabelTest, LabelsShowTheirTextsAndFollowTheLanguage) {
    auto* play = Label("Play", "play");
    auto* hint = Label("Hint", "hint");
    auto* missing = Label("Missing", "no_such_key");
    auto* empty = Label("Empty", "");
    Frames(1);
    EXPECT_EQ(Shown(play), "Play");
    EXPECT_EQ(Shown(hint), "Drive\nslowly") << "a table's \\n is a real line break on screen";
    EXPECT_EQ(Shown(missing), "[ERROR KEY no_such_key]");
    EXPECT_EQ(Shown(empty), "[EMPTY]");
    std::vector<std::string> order;
    // Reads the labels at the moment it is called, so an old text in the record would mean it was
    // told before them.
    LocalizationService::Instance()->AddListener(&order, [&] { order.push_back(Shown(play) + "/" + Shown(hint)); });
    LocalizationService::Instance()->Localization("Turkish");
    EXPECT_EQ(Shown(play), "Oyna");
    EXPECT_EQ(Shown(hint), "Yavaş\nsür");
    EXPECT_EQ(order, (std::vector<std::string>{"Oyna/Yavaş\nsür"})) << "labels that started first are told first";
}

TEST_F(LabelTest, CompositeLabelsFillTheirPlaceholdersInOrder) {
    auto* l = Label<UILocalizationKeys>("Title", "{0} - {1}");
    l->Keys = {"free", "map"};
    auto* odd = Label<UILocalizationKeys>("Odd", "{1}{0}{1}{5}");
    odd->Keys = {"free", "map"};
    Frames(1);
    EXPECT_EQ(Shown(l), "Free - map");
    EXPECT_EQ(Shown(odd), "mapFreemap{5}") << "a placeholder without an entry stays as written";
    // Placeholders are listed once each, by first appearance: the second {1} is dropped.
    EXPECT_EQ(odd->GetParceKeys(), (std::vector<std::string>{"{1}", "{0}", "{5}"}));
    odd->Keys = {"free"};
    // The list grows to the number of distinct placeholders, three, and not to the six that index
    // 5 would suggest; the present entry is kept.
    odd->CreateLocalKeys();
    EXPECT_EQ(odd->Keys, (std::vector<std::string>{"free", "", ""}));
    auto* none = Label<UILocalizationKeys>("None", "");
    EXPECT_TRUE(none->GetParceKeys().empty());
}

TEST_F(LabelTest, TextTargetsAreFoundOrHarmlesslyAbsent) {
    GameObject* plate = world.CreateObject("Plate");
    plate->AddComponent<TextMesh>();
    auto* onMesh = plate->AddComponent<UILocalization>();
    onMesh->Key = "play";
    GameObject* bare = world.CreateObject("Bare");
    auto* onNothing = bare->AddComponent<UILocalization>();
    onNothing->Key = "play";
    Frames(1);
    EXPECT_EQ(onMesh->GetTextType(), TextType::MeshText);
    EXPECT_EQ(plate->GetComponent<TextMesh>()->text(), "Play");
    EXPECT_EQ(onNothing->GetTextType(), TextType::None);
    EXPECT_TRUE(onNothing->IsHasTextObject());
}

TEST_F(LabelTest, ALabelLeavesTheListenersWhenItGoes) {
    auto* play = Label("Play", "play");
    Frames(1);
    std::size_t before = LocalizationService::Instance()->listenerCount();
    Destroy(&play->gameObject());
    // The destruction asked for above has to take effect before the listeners are counted again.
    Frames(1);
    EXPECT_EQ(LocalizationService::Instance()->listenerCount(), before - 1);
    LocalizationService::Instance()->Localization("Turkish");  // must not touch the gone label
}
