/*
 * Drives the promotion component end to end against a local web server. A test serves a JSON
 * record and a picture, Make builds the menu objects, Settle runs frames until downloads and
 * decoding are over, and the test then looks at the panel, the label, the cache folder, the stored
 * choice and the server's hit counts. CrossPromotion::isFirstOpen is shared by all menus of a run
 * and keeps the first panel shut, so tests that expect an open panel clear it or go through one
 * visit first. The two CrossPromotionRecord tests call the parser and the name filter directly,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../core/core_fixture.h"
#include "../net/test_server.h"
#include "ads/cross_promotion.h"
#include "platform/core/game_object.h"
#include "platform/host/device.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/net/web.h"
#include "platform/resources/image_codec.h"
#include "platform/resources/outside_picture.h"
#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The bytes are a repeating pattern that wraps at 256: byte 37 is 259, stored as 3. The width of
// 16 is what a later test checks on the decoded picture.
std::string Jpeg() {
    Image image(16, 8);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> bytes = EncodeJpeg(image);
    return std::string(bytes.begin(), bytes.end());
}

// Values are pasted in without JSON escaping, so a quote or backslash in an argument would break
// the record itself instead of testing the field.
std::string Record(const std::string& id, const std::string& name, const std::string& image, bool show = true,
                   const std::string& link = "https://example.com/store/other-game") {
    return std::string("{\"showPromo\":") + (show ? "true" : "false") + ",\"id\":\"" + id + "\",\"name\":\"" + name +
           "\",\"playStoreID\":\"" + link + "\",\"btnText\":\"Play it\",\"isReward\":true,\"rewardAmount\":50,\"image\":\"" +
           image + "\"}";
}

}  // namespace

class CrossPromotionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine.AddSystem(&answers);
        Prefs::Use(&store);
        // Process id and test name together keep test processes running side by side out of each
        // other's cached pictures.
        folder = fs::temp_directory_path() / ("promo-test-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetPersistentDataPath(folder.string());
        Reachability::SetMode(NetworkMode::Online);
        // The flag is static and keeps what an earlier test in this process left, so each test
        // starts again as a fresh run.
        CrossPromotion::isFirstOpen = true;
        Device::SetHeadless(true);
        Log::ClearCaptured();
        server.Serve("/picture.jpg", Jpeg(), "image/jpeg");
        // The content type claims a JPEG, so only decoding the bytes can show that this is no
        // picture.
        server.Serve("/not-a-picture.jpg", "<html>sorry</html>", "image/jpeg");
    }
    void TearDown() override {
        // The scene goes first, while the web, the preferences and the folder that its components
        // use are still in place.
        world.ClearScene();
        Web::Shutdown();
        // The store is a member of the fixture and is destroyed after TearDown, so the global
        // Prefs has to let go of it here.
        Prefs::Use(nullptr);
        Reachability::SetMode(NetworkMode::Auto);
        Device::SetHeadless(false);
        fs::remove_all(folder);
        CoreTest::TearDown();
    }

    // The menu's promotion: its controller, the panel with its picture and its button label.
    CrossPromotion* Make(const std::string& recordPath) {
        GameObject* o = world.CreateObject("Menu");
        auto* p = o->AddComponent<CrossPromotion>();
        p->jsonRawURL = server.Url(recordPath);
        GameObject* panel = world.CreateObject("Panel_CrossPromotion");
        // The panel starts hidden, so a visible one proves that the promotion opened it.
        panel->SetActive(false);
        p->Panel_CrossPromotion = panel->handle();
        p->Image_Background = world.CreateObject("Image_Background")->AddComponent<RawImage>()->HandleAs<RawImage>();
        Text* label = world.CreateObject("buttonText")->AddComponent<Text>();
        // This marker text shows later whether a record was applied to the label.
        label->SetText("as placed");
        p->buttonText = label->HandleAs<Text>();
        p->random.seed(1);
        p->allowHttp = true;  // the test server speaks plain http on the loopback
        return p;
    }
    // Frames until the web is quiet (every answer delivered and acted on).
    void Settle() {
        // The first two frames let the new component start its request; without them nothing would
        // be pending and the loop would end at once. Pictures in flight are counted too, because a
        // finished download may still be decoding. After five seconds the wait gives up without
        // failing, and the test's own expectations then report what is missing.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Frames(2);
        while ((Web::pending() > 0 || PicturesInFlight() > 0) && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(3);
    }
    bool PanelShown() { return world.FindPath("Panel_CrossPromotion", true)->activeSelf(); }
    // Leaves the menu and comes back in the same run.
    CrossPromotion* EnterAgain(const std::string& recordPath) {
        // Clearing the scene invalidates pointers from the previous Make, while the preferences,
        // cached files, hit counts and isFirstOpen carry over. It also serves as a first entry
        // when no menu exists yet.
        world.ClearScene();
        return Make(recordPath);
    }

    SettingsStore store{""};
    WebAnswerSystem answers;
    TestServer server;
    fs::path folder;
};

TEST_F(CrossPromotionTest, TheFirstDisplayOfARunStaysShutTheNextOpensFromTheCache) {
    server.Serve("/record.json", Record("com.velmora.other", "other", server.Url("/picture.jpg")));
    CrossPromotion* p = Make("/record.json");
    Settle();
    EXPECT_FALSE(PanelShown()) << "the first promotion of a run never opens the panel";
    EXPECT_FALSE(CrossPromotion::isFirstOpen);
    EXPECT_EQ(server.Hits("/picture.jpg"), 1);
    EXPECT_TRUE(fs::exists(p->GetImagePath("other")));
    // The label is filled in even on the visit that keeps the panel shut.
    EXPECT_EQ(world.FindPath("buttonText", true)->GetComponent<Text>()->text(), "Play it");

    p = EnterAgain("/record.json");
    Settle();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(server.Hits("/picture.jpg"), 1) << "a second display uses the cached picture";
    EXPECT_EQ(p->picture().width, 16);
    // The addresses are compared: the image on screen refers to the component's own picture, not
    // to a copy.
    EXPECT_EQ(world.FindPath("Image_Background", true)->GetComponent<RawImage>()->texture.image, &p->picture());
}

TEST_F(CrossPromotionTest, TheStoredChoiceDecidesWhetherTheGameIsShown) {
    server.Serve("/record.json", Record("com.velmora.other", "other", server.Url("/picture.jpg")));
    // With the first-visit rule out of the way, only the stored choice can keep the panel shut.
    // The zero picture hits below show that the choice is checked before any picture is fetched.
    CrossPromotion::isFirstOpen = false;
    Prefs::SetInt("com.velmora.other", 1);
    Make("/record.json");
    Settle();
    EXPECT_FALSE(PanelShown()) << "a game whose store page was opened is never promoted again";
    EXPECT_EQ(server.Hits("/picture.jpg"), 0);

    // A dismissed game comes back on one check in three, on a seeded draw.
    CrossPromotion* p = EnterAgain("/record.json");
    p->random.seed(12345);
    int shown = 0;
    for (int i = 0; i < 3000; ++i) shown += p->ShouldShow(2);
    // For 3000 draws at one in three the mean is 1000 and the standard deviation about 26, so 90
    // allows roughly three and a half deviations.
    EXPECT_NEAR(shown, 1000, 90);
    EXPECT_TRUE(p->ShouldShow(0));
    EXPECT_FALSE(p->ShouldShow(1));
}

TEST_F(CrossPromotionTest, ARecordThatSaysNoOrCannotBeReadLeavesEverythingAsItWas) {
    server.Serve("/off.json", Record("com.velmora.other", "other", server.Url("/picture.jpg"), false));
    server.Serve("/broken.json", "{\"showPromo\": tru");
    server.Serve("/typed.json", R"({"showPromo": "yes", "id": "x"})");
    server.Serve("/gone.json", "", "text/plain", 404);
    // Otherwise the first-visit rule would keep the panel shut and hide a record that was wrongly
    // accepted. The four paths cover a record switched off, one cut short, one with a string where
    // a bool belongs, and an HTTP error.
    CrossPromotion::isFirstOpen = false;
    for (const char* path : {"/off.json", "/broken.json", "/typed.json", "/gone.json"}) {
        EnterAgain(path);
        Settle();
        EXPECT_FALSE(PanelShown()) << path;
        EXPECT_EQ(world.FindPath("buttonText", true)->GetComponent<Text>()->text(), "as placed") << path;
    }
    EXPECT_FALSE(Prefs::HasKey("com.velmora.other"));
    EXPECT_EQ(server.Hits("/picture.jpg"), 0);
    EXPECT_TRUE(Log::CapturedContains("Load json file error: HTTP 404"));
}

TEST_F(CrossPromotionTest, OfflineNothingIsAsked) {
    server.Serve("/record.json", Record("com.velmora.other", "other", server.Url("/picture.jpg")));
    Reachability::SetMode(NetworkMode::Offline);
    Make("/record.json");
    Settle();
    EXPECT_EQ(server.Hits("/record.json"), 0);
}

TEST_F(CrossPromotionTest, AHostileNameNeverWritesOutsideTheCacheFolder) {
    const std::string names[] = {"../../x", "a/b", std::string(10000, 'n'), "..", "/etc/passwd", "%2e%2e"};
    int n = 0;
    for (const std::string& name : names) {
        const std::string path = "/r" + std::to_string(n++) + ".json";
        // n has already moved on, so /r0.json carries the id game1; the ids still differ, and no
        // game inherits another's stored choice.
        server.Serve(path, Record("game" + std::to_string(n), name, server.Url("/picture.jpg")));
        EnterAgain(path);
        Settle();
    }
    const fs::path cache = folder / "Velmora Games";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(e.path().parent_path(), cache) << e.path();
        // 68 is the 64 characters a safe name may have plus four for ".jpg".
        EXPECT_LE(e.path().filename().string().size(), 68u) << e.path();
    }
    // Without this count the loop above would pass even if no picture had been written at all.
    EXPECT_GE(files, 4);
    // This is where "../../x" would land if used as it stands: one step up leaves the cache
    // folder, the second leaves the test folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.jpg"));
}

TEST_F(CrossPromotionTest, OnlyWebLinksAreOpenedAndTheChoiceIsKept) {
    struct Case {
        const char* link;
        bool opened;
    } cases[] = {{"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"https://example.com/store", true}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "/link" + std::to_string(n) + ".json";
        // The path and the id share one number, as n is raised only after the id is built:
        // /link0.json names link-game-0.
        const std::string id = "link-game-" + std::to_string(n++);
        server.Serve(path, Record(id, "pic", server.Url("/picture.jpg"), true, c.link));
        CrossPromotion* p = EnterAgain(path);
        Settle();
        // The log is emptied so that "Opening " can only come from the call below.
        Log::ClearCaptured();
        p->OpenPlatformStore();
        EXPECT_EQ(Log::CapturedContains("Opening "), c.opened) << c.link;
        // The choice becomes 1 even when the link is refused.
        EXPECT_EQ(Prefs::GetInt(CrossPromotion::ChoiceKey(id), 0), 1) << c.link;
        EXPECT_FALSE(PanelShown());
    }
    CrossPromotion* p = EnterAgain("/link0.json");
    Settle();
    p->CloseCrossPromotion();
    // The dismissal replaces the 1 stored in the loop. The key is spelled out here to pin the
    // format that saved settings depend on: "promo_" followed by the id.
    EXPECT_EQ(Prefs::GetInt("promo_link-game-0", 0), 2);
}

// A record names its game with any text; none can reach the coins, the map locks or any other
// key of the game's own, whichever button the player presses.
TEST_F(CrossPromotionTest, ARecordIdNeverWritesAKeyOfTheGame) {
    CrossPromotion::isFirstOpen = false;
    // 24000 is neither 1 nor 2, so it does not count as an earlier choice for the id "money", and
    // that promotion still opens.
    Prefs::SetInt("money", 24000);
    for (const char* id : {"money", "LockFree", "j_3"}) {
        SCOPED_TRACE(id);
        const std::string path = std::string("/") + id + ".json";
        server.Serve(path, Record(id, "pic", server.Url("/picture.jpg")));
        CrossPromotion* p = EnterAgain(path);
        Settle();
        ASSERT_TRUE(PanelShown());
        // Both buttons are pressed in turn on the same menu: closing stores 2, then opening the
        // store page overwrites it with 1, under the prefixed key each time.
        p->CloseCrossPromotion();
        EXPECT_EQ(Prefs::GetInt(CrossPromotion::ChoiceKey(id), 0), 2);
        p->OpenPlatformStore();
        EXPECT_EQ(Prefs::GetInt(CrossPromotion::ChoiceKey(id), 0), 1);
    }
    EXPECT_EQ(Prefs::GetInt("money", 0), 24000);
    EXPECT_FALSE(Prefs::HasKey("LockFree"));
    EXPECT_FALSE(Prefs::HasKey("j_3"));
}

// An answer kept under the bare id by an earlier version still counts, once carried over.
TEST_F(CrossPromotionTest, AnEarlierStoredChoiceIsCarriedOverOnce) {
    Prefs::SetInt("com.velmora.visited", 1);
    Prefs::SetInt("com.velmora.closed", 2);
    Prefs::SetInt("com.velmora.odd", 7);
    EXPECT_EQ(CrossPromotion::StoredChoice("com.velmora.visited"), 1);
    EXPECT_EQ(CrossPromotion::StoredChoice("com.velmora.closed"), 2);
    EXPECT_EQ(CrossPromotion::StoredChoice("com.velmora.odd"), 0) << "only a 1 or a 2 was ever a choice";
    EXPECT_FALSE(Prefs::HasKey("promo_com.velmora.odd"));
    Prefs::SetInt("promo_com.velmora.visited", 2);  // the player's later answer wins over the old key
    EXPECT_EQ(CrossPromotion::StoredChoice("com.velmora.visited"), 2);
    EXPECT_EQ(Prefs::GetInt("com.velmora.visited", 0), 1) << "the bare key is never written";
}

// Plain http is refused unless the host config allows it: nothing reaches the server.
TEST_F(CrossPromotionTest, PlainHttpIsRefusedUnlessAllowed) {
    server.Serve("/record.json", Record("com.velmora.other", "other", server.Url("/picture.jpg")));
    CrossPromotion::isFirstOpen = false;
    CrossPromotion* p = Make("/record.json");
    // Make has just allowed http, but no frame has run since, so the request has not started and
    // this setting still decides it.
    p->allowHttp = false;
    Settle();
    EXPECT_EQ(server.Hits("/record.json"), 0);
    EXPECT_TRUE(Log::CapturedContains("only https"));
    EXPECT_FALSE(PanelShown());
}

TEST_F(CrossPromotionTest, APictureThatDoesNotDecodeIsNeitherShownNorCached) {
    server.Serve("/record.json", Record("com.velmora.other", "bad", server.Url("/not-a-picture.jpg")));
    CrossPromotion::isFirstOpen = false;
    CrossPromotion* p = Make("/record.json");
    Settle();
    EXPECT_FALSE(fs::exists(p->GetImagePath("bad")));
    // The image object was made without a texture, so null means the failed picture never reached
    // it.
    EXPECT_EQ(world.FindPath("Image_Background", true)->GetComponent<RawImage>()->texture.image, nullptr);
    EXPECT_TRUE(PanelShown()) << "the panel still opens, with the picture it had";
}

TEST(CrossPromotionRecord, FieldsAreReadByNameAndCheckedForType) {
    // Fields absent from the record keep their defaults, and the unknown "extra" is ignored.
    auto g = ParseJSON_ToGame(R"({"showPromo":true,"id":"a","rewardAmount":7,"extra":[1,2]})");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->showPromo);
    EXPECT_EQ(g->id, "a");
    EXPECT_EQ(g->rewardAmount, 7);
    EXPECT_EQ(g->name, "");
    EXPECT_FALSE(g->isReward);
    // Each entry breaks one rule: not an object, a wrong type, or text cut short. 3000000000
    // exceeds the 32-bit maximum of 2147483647, and 1.5 is not a whole number.
    const char* bad[] = {"", "[]", "\"text\"", R"({"showPromo":1})", R"({"id":5})", R"({"rewardAmount":3000000000})",
                         R"({"rewardAmount":1.5})", R"({"image":{}})", "{\"id\":\"a\""};
    for (const char* json : bad) {
        std::string error;
        EXPECT_FALSE(ParseJSON_ToGame(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST(CrossPromotionRecord, SafeNamesKeepPlainLettersOnly) {
    struct Case {
        // In "../../x" each of the six dots and slashes becomes an underscore and the x stays. A
        // name with nothing to keep, such as ".." or an empty one, becomes "promotion", and 100
        // letters are cut to 64.
        std::string in, out;
    } cases[] = {{"other-game_2", "other-game_2"}, {"../../x", "______x"}, {"a/b", "a_b"}, {"..", "promotion"},
                 {"", "promotion"}, {std::string(100, 'z'), std::string(64, 'z')}};
    for (const Case& c : cases) EXPECT_EQ(CrossPromotion::SafeImageName(c.in), c.out) << c.in;
}
