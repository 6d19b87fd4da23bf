/*
 * Exercises the text lookup service against small tables written to a temporary folder, along with
 * the device helpers for language names and web addresses. The service picks its language from the
 * stored setting or, failing that, from the desktop's locale, loads that table and answers lookups
 * with a text or a bracketed placeholder. It is a singleton, so each test sets its preferences
 * before first asking for the instance. The fixture drops the instance on both sides of a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/core_fixture.h"
#include "localization/localization_service.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"
#include "platform/host/device.h"
#include "platform/store/settings_store.h"

using namespace vd;
using Localization::LocalizationService;

class LocalizationTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The resource root is shared by the whole process, so the old one is kept for TearDown.
        oldRoot = TextResources::root();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("velmora-loc-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Localization");
        // Covers an escaped line break, which is stored as two characters, a quoted comma with
        // doubled quotes, and a repeated key.
        Write("English", "Key,Text\nplay,Play\nmulti,One\\nTwo\nquoted,\"Yes, \"\"really\"\"\"\ndup,First\ndup,Second\n");
        // Uses CR LF line ends, so "Oyna" in the later checks also shows that no carriage return
        // sticks to a text.
        Write("Turkish", "Key,Text\r\nplay,Oyna\r\nmulti,Bir\\nİki\r\n");
        TextResources::SetRoot(dir.string());
        Prefs::Use(&store);
        // Comes after the root and the store are set, so the next instance is built from this
        // test's tables and preferences.
        LocalizationService::ResetSingleton();
        Log::ClearCaptured();
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        LocalizationService::ResetSingleton();
        TextResources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
        CoreTest::TearDown();
    }
    void Write(const std::string& lang, const std::string& text) {
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(dir / "Localization" / (lang + ".csv"), std::ios::binary) << text;
    }
    std::filesystem::path dir;
    std::string oldRoot;
    SettingsStore store{""};
};

TEST_F(LocalizationTest, LookupGivesTextsAndPlaceholders) {
    Prefs::SetString("localization", "English");
    LocalizationService* s = LocalizationService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTextByKey("play"), "Play");
    EXPECT_EQ(s->GetTextByKey("quoted"), "Yes, \"really\"");
    // The first text of a repeated key wins, and the repeat is logged exactly once, as counted
    // below.
    EXPECT_EQ(s->GetTextByKey("dup"), "First");
    EXPECT_EQ(s->GetTextByKey("Key"), "[ERROR KEY Key]") << "the header row is never a key";
    EXPECT_EQ(s->GetTextByKey(""), "[EMPTY]");
    EXPECT_EQ(s->GetTextByKey("nope"), "[ERROR KEY nope]");
    EXPECT_EQ(StringExtension::ParceNewLine(s->GetTextByKey("multi")), "One\nTwo");
    int dupLogs = 0;
    for (const auto& l : Log::Captured()) dupLogs += l == "Key dup already exist";
    EXPECT_EQ(dupLogs, 1);
    EXPECT_EQ(s->gameObject().name(), "LocalizationService");
}

TEST_F(LocalizationTest, FirstStartFollowsTheStoredKeyThenTheDesktop) {
    ::setenv("LANGUAGE", "tr_TR.UTF-8", 1);
    // Nothing is stored yet, so the locale decides: tr_TR.UTF-8 becomes Turkish. The choice is
    // then written back to the preferences.
    LocalizationService* s = LocalizationService::Instance();
    EXPECT_EQ(s->Localization(), "Turkish");
    EXPECT_EQ(Prefs::GetString("localization", ""), "Turkish");
    EXPECT_EQ(s->GetTextByKey("play"), "Oyna");
    ::unsetenv("LANGUAGE");
}

TEST_F(LocalizationTest, SwitchingTellsListenersInOrderAndAMissingTableFallsBackToEnglish) {
    Prefs::SetString("localization", "English");
    LocalizationService* s = LocalizationService::Instance();
    std::vector<std::string> seen;
    // Only the addresses of these two matter: they identify the listeners when adding and
    // removing.
    int a = 0, b = 0;
    // The callbacks look a text up themselves, which proves that the new table is in place before
    // the listeners are told.
    s->AddListener(&a, [&] { seen.push_back("a:" + s->GetTextByKey("play")); });
    s->AddListener(&b, [&] { seen.push_back("b:" + s->GetTextByKey("play")); });
    s->Localization("Turkish");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Oyna", "b:Oyna"}));
    s->RemoveListener(&a);
    seen.clear();
    s->Localization("Klingon");
    // The fallback is a full switch: the current language and the stored setting both become
    // English, and the remaining listener is told and reads "Play".
    EXPECT_EQ(s->Localization(), "English");
    EXPECT_EQ(Prefs::GetString("localization", ""), "English");
    EXPECT_EQ(seen, (std::vector<std::string>{"b:Play"}));
    s->Localization("../../etc/passwd");
    EXPECT_EQ(s->Localization(), "English") << "a name that leaves the tables' folder has no table";
}

TEST_F(LocalizationTest, WithNoTablesAtAllLookupsStillAnswer) {
    std::filesystem::remove_all(dir / "Localization");
    Prefs::SetString("localization", "Turkish");
    LocalizationService* s = LocalizationService::Instance();
    // English is reported although its table is gone too, so each key then gives its error
    // placeholder.
    EXPECT_EQ(s->Localization(), "English");
    EXPECT_EQ(s->GetTextByKey("play"), "[ERROR KEY play]");
}

TEST_F(LocalizationTest, TheServiceSurvivesSceneLoadsAndIsNotRemadeOnceDestroyed) {
    SceneManager::Register("A", 0, [](World& w) { w.CreateObject("a"); });
    Prefs::SetString("localization", "English");
    LocalizationService* s = LocalizationService::Instance();
    SceneManager::LoadScene(0);
    Frames(2);
    EXPECT_EQ(LocalizationService::Instance(), s);
    Destroy(&s->gameObject());
    // Destruction takes effect as the frame runs, so the service is checked only afterwards.
    Frames(1);
    EXPECT_FALSE(LocalizationService::IsLive());
    // After that the instance stays null, so callers must handle null; ResetSingleton in the
    // fixture lets the next test make a new one.
    EXPECT_EQ(LocalizationService::Instance(), nullptr);
}

// Underscore and hyphen both separate the region, and an encoding suffix is ignored. The region
// counts for Chinese: zh_TW has a name of its own, while zh_CN and zh-Hans share one. An unlisted
// or empty locale gives "Unknown".
TEST(DeviceLanguage, LocaleNamesMapToEnglishLanguageNames) {
    struct Case { const char* locale; const char* name; };
    const Case cases[] = {{"tr_TR.UTF-8", "Turkish"}, {"tr", "Turkish"}, {"en_GB", "English"}, {"de-DE", "German"},
                          {"zh_CN.UTF-8", "Chinese"}, {"zh-Hans", "Chinese"}, {"zh_TW", "ChineseTraditional"},
                          {"xx_YY", "Unknown"}, {"", "Unknown"}};
    for (const Case& c : cases) EXPECT_EQ(Device::LanguageName(c.locale), c.name) << c.locale;
}

// The scheme is matched without regard to case and must be present, so a bare "example.com" is
// refused. Spaces, quotes and line breaks refuse an address even when its scheme is accepted.
TEST(DeviceOpenURL, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    Device::SetHeadless(true);  // log only: no browser under a test
    struct Case { const char* url; bool opened; };
    const Case cases[] = {
        {"https://www.youtube.com/@velmoragames", true}, {"HTTP://example.com/a?b=c", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"ftp://example.com", false},
        {"https://example.com/a b", false}, {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com/\n", false}, {"", false}, {"example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::OpenURL(c.url), c.opened) << c.url;
    // The switch is static, so it is turned off again for tests that run later in the process.
    Device::SetHeadless(false);
}
