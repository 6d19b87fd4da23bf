/*
 * Drives the garage menu controller with plain objects and materials and checks what it shows,
 * stores and logs. MakeMenu builds the controller, and the first frame afterwards runs its start,
 * which reads the preferences, dresses the car and removes a second controller. Other tests call
 * the rim, neon and click methods directly. The controller instance, the mode flags and the
 * selected levels are static, so they outlive a scene, and the fixture resets the instance around
 * each test.
 */
#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "garage/colour_tables.h"
#include "levels/level_buttons.h"
#include "localization/localization_service.h"
#include "menu/menu.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/ui/controls.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"

using namespace vd;

namespace {

class MenuTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Prefs::Use(&store);
        Localization::LocalizationService::ResetSingleton();
        Menu::instance.reset();
    }
    void TearDown() override {
        // Tweens are stopped before the scene goes, so none is left running on objects that no
        // longer exist.
        Tween::KillAll();
        world.ClearScene();
        Menu::instance.reset();
        Localization::LocalizationService::ResetSingleton();
        Prefs::Use(nullptr);
        CoreTest::TearDown();
    }
    // A controller with a garage car of plain objects and materials.
    Menu* MakeMenu() {
        // The start work waits for the first Frames call, so a caller can still set preferences,
        // locks and panels on the returned controller.
        Menu* m = world.CreateObject("Menu")->AddComponent<Menu>();
        for (int s = 0; s < 21; ++s) {
            for (int w = 0; w < 4; ++w) {
                m->allJants[s].jant[w] = world.CreateObject("rim" + std::to_string(s) + "_" + std::to_string(w))->handle();
            }
        }
        for (int i = 0; i < 3; ++i) m->spoyler.push_back(world.CreateObject("spoyler" + std::to_string(i))->handle());
        m->mat = std::make_shared<Material>("body");
        m->mat3 = std::make_shared<Material>("glass");
        m->neon = std::make_shared<Material>("neon");
        GameObject* neonMesh = world.CreateObject("neonMesh");
        // Begins hidden, so a test can tell whether the neon code switched it on.
        neonMesh->SetActive(false);
        m->neonMesh = neonMesh->handle();
        return m;
    }
    static Vec4 Bytes(const Vec4& c) { return c * 255.0f; }
    // Materials hold colours as fractions and the tables as bytes, so 1.0 is compared as 255. The
    // tolerance of 0.01 covers float rounding but not a difference of one byte step.
    static void ExpectBytes(const Vec4& actual, Rgba8 want) {
        Vec4 b = Bytes(actual);
        EXPECT_NEAR(b.r, want.r, 0.01f);
        EXPECT_NEAR(b.g, want.g, 0.01f);
        EXPECT_NEAR(b.b, want.b, 0.01f);
        EXPECT_NEAR(b.a, want.a, 0.01f);
    }
    SettingsStore store{""};
};

TEST_F(MenuTest, ASecondControllerRemovesItselfAndAGoneOneCountsAsAbsent) {
    Menu* first = MakeMenu();
    Frames(1);
    GameObject* second = world.CreateObject("Menu");
    second->AddComponent<Menu>();
    Frames(1);
    EXPECT_EQ(Menu::instance.get(), first);
    EXPECT_EQ(world.FindPath("Menu"), &first->gameObject());
    EXPECT_EQ(world.FindObjectsOfType<Menu>(true).size(), 1u);

    world.ClearScene();  // the menu scene is unloaded
    // The test has not reset the static: it reads as null because its object is gone, and that
    // lets the next controller take the place.
    EXPECT_EQ(Menu::instance.get(), nullptr);
    Menu* again = MakeMenu();
    Frames(1);
    EXPECT_EQ(Menu::instance.get(), again);
}

TEST_F(MenuTest, StartClearsTheModeFlagsAndSelectedLevelsAndDressesTheCarFromTheStore) {
    // Leftovers of an earlier game. The levels get values other than -1, so the checks below can
    // only pass if the start clears them.
    Menu::career = Menu::checkpoint = true;
    Level_Park::selectedLeveL_park = 6;
    Level_Cp::selectedLeveL_cp = 3;
    Level_Career::selectedLeveL_career = 2;
    Level_Lap::selectedLeveL_lap = 1;
    Level_Ramps::selectedLeveL_ramps = 39;
    Prefs::SetInt("jant", 25);  // no such rim: the stock one
    Prefs::SetInt("renkCam", 7);
    Prefs::SetInt("renk", 19);
    Prefs::SetInt("spoyler", 2);
    Menu* m = MakeMenu();
    Frames(1);

    EXPECT_FALSE(Menu::career);
    EXPECT_FALSE(Menu::checkpoint);
    for (int level : {Level_Park::selectedLeveL_park, Level_Cp::selectedLeveL_cp, Level_Career::selectedLeveL_career,
                      Level_Lap::selectedLeveL_lap, Level_Ramps::selectedLeveL_ramps}) {
        EXPECT_EQ(level, -1);
    }
    // The stored number is kept as it was read, although 25 lies beyond the 21 styles; only the
    // rims on show fall back to style 0.
    EXPECT_EQ(m->jant_str, 25);
    EXPECT_EQ(m->camRenk_str, 7);
    for (int s = 0; s < 21; ++s) {
        for (const auto& rim : m->allJants[s].jant) EXPECT_EQ(rim->activeSelf(), s == 0) << "style " << s;
    }
    // The fallback set is also the remembered one, so lastJant points at real rims even after a
    // bad stored number.
    EXPECT_EQ(m->lastJant[0].get(), m->allJants[0].jant[0].get());
    ExpectBytes(m->mat3->GetColor("_Color"), {255, 48, 48, 100});  // the garage's own row 7
    ExpectBytes(m->mat->GetColor("_Color"), {100, 149, 237, 237});
    ExpectBytes(m->neon->GetColor("_TintColor"), {0, 0, 0, 0});
    EXPECT_FALSE(m->neonMesh->activeSelf());  // neon 0 leaves the underglow as the scene placed it
    EXPECT_FALSE(m->spoyler[0]->activeSelf());
    EXPECT_FALSE(m->spoyler[1]->activeSelf());
    EXPECT_TRUE(m->spoyler[2]->activeSelf());
    EXPECT_EQ(Prefs::GetInt("language", -1), 0);  // a language is always chosen and stored
}

TEST_F(MenuTest, NeonRowZeroClearsTheColourOnlyOtherRowsColourAndShowTheUnderglow) {
    struct Case {
        int row;
        Rgba8 colour;
        bool shown;
    };
    // Rows -1 and 25 both come out white with alpha 50 and, like rows 3 and 20, switch the mesh
    // on. Row 0 alone leaves it hidden.
    const Case cases[] = {{0, {0, 0, 0, 0}, false}, {3, {0, 200, 0, 50}, true}, {20, {47, 79, 79, 50}, true},
                          {25, {255, 255, 255, 50}, true}, {-1, {255, 255, 255, 50}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A fresh scene for each row, so a mesh switched on by one case cannot make the next one
        // pass.
        world.ClearScene();
        Menu* m = MakeMenu();
        // Called without running a frame, so the colour comes from this row and not from the
        // stored preferences.
        m->SetCurrentNeonColor(c.row);
        ExpectBytes(m->neon->GetColor("_TintColor"), c.colour);
        EXPECT_EQ(m->neonMesh->activeSelf(), c.shown);
    }
}

TEST_F(MenuTest, PreviewedRimsDoNotBecomeTheRememberedSet) {
    Menu* m = MakeMenu();
    m->ResetJant();
    m->SetJant(m->allJants[4].jant);
    m->ShowJantOnly(m->allJants[9].jant);
    // SetJant records the set it shows and ShowJantOnly does not, so style 4 is still remembered
    // while style 9 is on view.
    EXPECT_EQ(m->lastJant[2].get(), m->allJants[4].jant[2].get());
    EXPECT_TRUE(m->allJants[9].jant[3]->activeSelf());
    m->ResetJant();
    // The reset must also hide the previewed style 9; one that hid only the remembered set would
    // leave it showing.
    for (int s = 0; s < 21; ++s) EXPECT_FALSE(m->allJants[s].jant[1]->activeSelf());
}

TEST_F(MenuTest, OwnedItemsLoseTheirLocksAtStart) {
    Menu* m = MakeMenu();
    for (int i = 0; i < 4; ++i) m->shelf(Category::Rims).locks.push_back(world.CreateObject("rimLock" + std::to_string(i))->handle());
    m->shelf(Category::Rims).locks[0] = {};  // the stock item has no lock
    // An ownership flag is the category's prefix and the item's index, so j_2 removes the lock of
    // rim 2 and c_1 must not touch rim 1.
    Prefs::SetInt("j_2", 1);
    // Item 0 is owned but its lock handle is empty, so the start has to skip it instead of
    // switching off an object.
    Prefs::SetInt("j_0", 1);
    Prefs::SetInt("c_1", 1);  // another category's flag
    Frames(1);
    EXPECT_TRUE(m->shelf(Category::Rims).locks[1]->activeSelf());
    EXPECT_FALSE(m->shelf(Category::Rims).locks[2]->activeSelf());
    EXPECT_TRUE(m->shelf(Category::Rims).locks[3]->activeSelf());
}

TEST_F(MenuTest, ShippedPriceTablesStartFreeAndStepUpByRange) {
    // A bare controller outside any world: the price tables are there from construction and need
    // no start.
    Menu m;
    const auto& rim = m.shelf(Category::Rims).prices;
    const auto& decal = m.shelf(Category::Decals).prices;
    const auto& driver = m.shelf(Category::Drivers).prices;
    ASSERT_EQ(rim.size(), 21u);
    ASSERT_EQ(decal.size(), 22u);
    ASSERT_EQ(driver.size(), 11u);
    EXPECT_EQ(rim[0], 0);
    // Neighbouring items show where a range ends: rims go from 15000 at item 2 to 24000 at item 3,
    // drivers from 83000 at item 4 to 98000 at item 5.
    EXPECT_EQ(rim[2], 15000);
    EXPECT_EQ(rim[3], 24000);
    EXPECT_EQ(rim[20], 37000);
    EXPECT_EQ(decal[21], 15000);
    EXPECT_EQ(driver[4], 83000);
    EXPECT_EQ(driver[5], 98000);
    EXPECT_EQ(m.shelf(Category::DetailOns).prices, m.shelf(Category::Details).prices);
    // Every category has a price for every item, none of them left unsellable.
    for (const CategoryInfo& c : kCategories) {
        const auto& p = m.shelf(c.id).prices;
        ASSERT_EQ(static_cast<int>(p.size()), c.owned.items) << c.handler;
        // Counts from 1 because item 0 may be free, as the first rim is.
        for (int i = 1; i < c.owned.items; ++i) EXPECT_GT(p[static_cast<std::size_t>(i)], 0) << c.handler << " " << i;
    }
}

}  // namespace

namespace {

// Adds the canvas and the two panels to the menu. Both panels begin hidden and the canvas visible,
// so a click that opens something shows up as a change in these states.
class MenuPurchaseTest : public MenuTest {
protected:
    Menu* MakeShop() {
        Menu* m = MakeMenu();
        GameObject* canvas = world.CreateObject("mainCanvas");
        GameObject* buy = world.CreateObject("buyPanel");
        world.CreateObject("BuyYes", buy)->AddComponent<Button>();
        world.CreateObject("BuyNo", buy)->AddComponent<Button>();
        buy->SetActive(false);
        GameObject* store = world.CreateObject("storePanel");
        store->SetActive(false);
        m->mainCanvas = canvas->handle();
        m->buyPanel = buy->handle();
        m->storePanel = store->handle();
        return m;
    }
};

}  // namespace

// An item the catalogue file left without a price, or a button passing an index its category
// does not have: nothing opens, nothing is charged or stored, and the log says why.
TEST_F(MenuPurchaseTest, ItemsWithoutAPriceOrOutsideTheCategoryDoNothing) {
    Menu* m = MakeShop();
    Frames(1);
    // Replaced after the start has run, so these are the prices the clicks meet. Item 0 becomes
    // free again and the other colours stay unpriced.
    m->shelf(Category::Colours).prices.assign(21, kNotForSale);
    m->shelf(Category::Colours).prices[0] = 0;
    // Taken after the start has painted the car, so a later difference can only come from the
    // clicks.
    Vec4 before = m->mat->GetColor("_Color");
    struct Case {
        Category category;
        int index;
        const char* logged;
    };
    // The first case is a valid index without a price; the other two fall outside their category,
    // one above its range and one below.
    const Case cases[] = {
        {Category::Colours, 1, "ColorClick: item 1 has no price in the catalogue"},
        {Category::Spoilers, 21, "SpoilerClick: no item 21"},
        {Category::Decals, -1, "DecalClick: no item -1"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier click cannot satisfy the check.
        Log::ClearCaptured();
        m->ItemClick(c.category, c.index);
        EXPECT_FALSE(m->buyPanel->activeSelf()) << c.logged;
        EXPECT_FALSE(m->storePanel->activeSelf()) << c.logged;
        EXPECT_TRUE(m->mainCanvas->activeSelf()) << c.logged;
        EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.logged;
    }
    EXPECT_EQ(m->mat->GetColor("_Color"), before);
    // Asks whether the keys exist instead of reading them, because a stored 0 would look the same
    // as a missing value read with a default of 0.
    EXPECT_FALSE(Prefs::HasKey("renk"));
    EXPECT_FALSE(Prefs::HasKey("spoyler"));
    EXPECT_FALSE(Prefs::HasKey("money"));
}
