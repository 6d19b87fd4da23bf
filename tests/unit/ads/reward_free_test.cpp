/*
 * Checks how maps are unlocked, by paying coins or by watching a video. A purchase compares the
 * stored balance with the price, takes the coins, sets a static flag and stores a lock key; a
 * video sets the flag alone. The static flags, the shared ad state and the scene registry outlive
 * a test, so the fixture puts them into a known state each time. The table of maps lets one test
 * run the same steps on all five.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "platform/ui/controls.h"

#include "../core/core_fixture.h"
#include "ads/ad_manager.h"
#include "ads/reward_free.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"

using namespace vd;

namespace {

class RewardFreeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A map can be sold only if its scene is registered. One test empties the registry, so the
        // names are registered again for each test; the loaders are empty because no scene is
        // entered.
        for (const char* scene : {"FreeMap", "Stunt", "Drift", "Night", "Race"}) {
            SceneManager::Register(scene, SceneManager::kNoBuildIndex, [](World&) {});
        }
        Prefs::Use(&store);
        ADManager::ResetShared();
        Reset();
        GameObject* o = world.CreateObject("Menu");
        rf = o->AddComponent<Reward_Free>();
        // These prices must agree with those in kMaps, since the purchase reads these and the
        // checks use the table.
        rf->priceFree = 5000;
        rf->priceStunt = 12000;
        rf->priceDrift = 8000;
        rf->priceNight = 10000;
        rf->priceRace = 15000;
        rf->storePanel = world.CreateObject("storePanel")->handle();
        rf->storePanel->SetActive(false);
        rf->mainCanvas = world.CreateObject("mainCanvas")->handle();
    }
    void TearDown() override {
        Reset();
        ADManager::ResetShared();
        Prefs::Use(nullptr);
        CoreTest::TearDown();
    }
    // The flags are static members, so a new component does not clear them; this runs on both
    // sides of a test.
    static void Reset() {
        Reward_Free::izlendimi_free = Reward_Free::izlendimi_drift = Reward_Free::izlendimi_stunt =
            Reward_Free::izlendimi_race = Reward_Free::izlendimi_night = false;
    }
    // 17500 is the balance assumed when no money has been stored.
    int Money() { return Prefs::GetInt("money", 17500); }

    SettingsStore store{""};
    Reward_Free* rf = nullptr;
};

// One row per map. The flag is a plain pointer because it refers to a static member, and the
// purchase is a lambda without captures, so it converts to a function pointer.
struct MapCase {
    const char* name;
    void (*buy)(Reward_Free&);
    bool* flag;
    const char* key;
    int price;
};

const MapCase kMaps[] = {
    {"free", [](Reward_Free& r) { r.MapBuyFree(); }, &Reward_Free::izlendimi_free, "LockFree", 5000},
    {"stunt", [](Reward_Free& r) { r.MapBuyStunt(); }, &Reward_Free::izlendimi_stunt, "LockStunt", 12000},
    {"drift", [](Reward_Free& r) { r.MapBuyDrift(); }, &Reward_Free::izlendimi_drift, "LockDrift", 8000},
    {"night", [](Reward_Free& r) { r.MapBuyNight(); }, &Reward_Free::izlendimi_night, "LockNight", 10000},
    {"race", [](Reward_Free& r) { r.MapBuyRace(); }, &Reward_Free::izlendimi_race, "LockRace", 15000},
};

TEST_F(RewardFreeTest, EachMapIsBoughtWithAnExactBalanceAndRefusedOneCoinShort) {
    for (const MapCase& m : kMaps) {
        SCOPED_TRACE(m.name);
        Reset();
        // One coin short, 4999 for the free map: the balance, flag and key stay as they were, and
        // the store panel takes the place of the main canvas.
        Prefs::SetInt("money", m.price - 1);
        m.buy(*rf);
        EXPECT_FALSE(*m.flag);
        EXPECT_FALSE(Prefs::HasKey(m.key));
        EXPECT_EQ(Money(), m.price - 1);
        EXPECT_TRUE(rf->storePanel->activeSelf());
        EXPECT_FALSE(rf->mainCanvas->activeSelf());
        // Both are put back by hand, so that the check after the paid purchase can tell whether
        // the store panel opened again.
        rf->storePanel->SetActive(false);
        rf->mainCanvas->SetActive(true);

        Prefs::SetInt("money", m.price);
        m.buy(*rf);
        EXPECT_TRUE(*m.flag);
        EXPECT_EQ(Prefs::GetInt(m.key, 0), 1);
        EXPECT_EQ(Money(), 0);
        EXPECT_FALSE(rf->storePanel->activeSelf());
    }
}

// The video sets the flag but stores no key. Buying afterwards still takes 12000 of the default
// 17500, leaving 5500, so an open flag must not make the purchase return early.
TEST_F(RewardFreeTest, AMapOpenedByVideoStillCostsItsFullPriceAndIsThenStored) {
    rf->RewardStunt();
    EXPECT_TRUE(Reward_Free::izlendimi_stunt);
    EXPECT_FALSE(Prefs::HasKey("LockStunt"));
    rf->MapBuyStunt();
    EXPECT_EQ(Money(), 17500 - 12000);
    EXPECT_EQ(Prefs::GetInt("LockStunt", 0), 1);
}

TEST_F(RewardFreeTest, OnlyABoughtMapOpensAtStartAndItsLockHidesOnTheNextFrame) {
    // The component already exists from SetUp but reads the keys when it starts, so they have to
    // be stored before the first frame.
    Prefs::SetInt("LockNight", 1);
    Prefs::SetInt("LockRace", 2);  // written by nothing in the game: not "bought"
    GameObject* night = world.CreateObject("Lock_night");
    GameObject* race = world.CreateObject("Lock_race");
    rf->Lock_night = night->handle();
    rf->Lock_race = race->handle();
    // Two frames are needed: the first reads the stored keys into the flags and the next hides the
    // lock.
    Frames(2);
    EXPECT_TRUE(Reward_Free::izlendimi_night);
    EXPECT_FALSE(Reward_Free::izlendimi_race);
    EXPECT_FALSE(night->activeSelf());
    EXPECT_TRUE(race->activeSelf());
}

TEST_F(RewardFreeTest, TheRaceMapHasNoVideo) {
    rf->NetConnetcCheckRace();
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::None);
    EXPECT_FALSE(Reward_Free::izlendimi_race);
}

}  // namespace

TEST_F(RewardFreeTest, AMapThisBuildCannotLoadIsNeverSold) {
    // Just the free map's scene is registered again, so the night map cannot be loaded while one
    // map stays on sale for comparison.
    SceneManager::ClearRegistry();
    SceneManager::Register("FreeMap", SceneManager::kNoBuildIndex, [](World&) {});
    GameObject* lock = world.CreateObject("Lock_night");
    rf->Lock_night = lock->handle();
    auto* buy = world.CreateObject("MapBuyNight", lock)->AddComponent<Button>();
    auto* video = world.CreateObject("NetConnetcCheckNight", lock)->AddComponent<Button>();
    Frames(1);
    EXPECT_FALSE(buy->interactable);
    EXPECT_FALSE(video->interactable);
    // 50000 covers the night map's price of 10000, so a refusal cannot be for lack of money. The
    // free map then takes 5000 and leaves 45000.
    Prefs::SetInt("money", 50000);
    rf->MapBuyNight();
    rf->NetConnetcCheckNight();
    EXPECT_EQ(Money(), 50000);
    EXPECT_FALSE(Prefs::HasKey("LockNight"));
    EXPECT_FALSE(Reward_Free::izlendimi_night);
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::None) << "no video is asked for";
    rf->MapBuyFree();
    EXPECT_EQ(Money(), 45000) << "a map that loads is sold as before";
}
