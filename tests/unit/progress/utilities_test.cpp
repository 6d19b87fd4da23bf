/*
 * Tests the coin balance, lock flags, number grouping and slide tween of Utilities, and the key
 * names under which progress is saved. UtilitiesTest points the static Prefs at a store of its
 * own, so a test can plant a value by key, call Utilities and read the result back. The Keys tests
 * need no fixture, as they look only at names, item counts and the salvage list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "progress/keys.h"

#include <climits>

#include "../core/core_fixture.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "progress/keys.h"
#include "progress/utilities.h"

using namespace vd;

class UtilitiesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Prefs::Use(&store);
    }
    void TearDown() override {
        // Prefs must let go of store before the fixture, and store with it, is destroyed.
        Prefs::Use(nullptr);
        Tween::KillAll();
        CoreTest::TearDown();
    }
    // The fallback equals the starting balance, so a read with no key stored proves little; the
    // 17600 after the first AddMoney shows that Utilities starts from the same figure.
    int Money() { return Prefs::GetInt("money", 17500); }
    SettingsStore store{""};
};

TEST_F(UtilitiesTest, CoinsStartAt17500AndAddAndRemoveOnTheStoredValue) {
    EXPECT_EQ(Money(), 17500);
    Utilities::AddMoney(100);
    EXPECT_EQ(Money(), 17600);
    Prefs::SetInt("money", 50);  // someone else changed it: every call reads afresh
    Utilities::RemoveMoney(80);
    EXPECT_EQ(Money(), -30) << "no balance check: callers compare first";
}

TEST_F(UtilitiesTest, CoinArithmeticStopsAtTheEndsInsteadOfWrapping) {
    Prefs::SetInt("money", INT_MAX - 5);
    Utilities::AddMoney(100);
    EXPECT_EQ(Money(), INT_MAX);
    Prefs::SetInt("money", INT_MIN + 5);
    Utilities::RemoveMoney(100);
    EXPECT_EQ(Money(), INT_MIN);
    // From 0 the exact result would be 2147483648, one more than an int holds, so it stops at
    // 2147483647.
    Prefs::SetInt("money", 0);
    Utilities::RemoveMoney(INT_MIN);  // negating the smallest int must not overflow
    EXPECT_EQ(Money(), INT_MAX);
}

TEST_F(UtilitiesTest, LockStateIsAnyNonZeroValue) {
    EXPECT_FALSE(Utilities::GetLockState("j_3"));
    EXPECT_FALSE(Prefs::HasKey("j_3")) << "reading writes nothing";
    for (int v : {1, -1, 2, 99}) {
        Prefs::SetInt("j_3", v);
        EXPECT_TRUE(Utilities::GetLockState("j_3")) << v;
    }
    Prefs::SetInt("j_3", 0);
    EXPECT_FALSE(Utilities::GetLockState("j_3"));
}

TEST_F(UtilitiesTest, FormatN0GroupsThousands) {
    struct Case { long long v; const char* sep; const char* out; };
    // The last separator is a no-break space, two bytes in UTF-8. Its literal is split because the
    // hex escape would otherwise swallow the zeros that follow.
    const Case cases[] = {
        {17500, ",", "17,500"}, {0, ",", "0"}, {999, ",", "999"}, {1000, ",", "1,000"},
        {-1234567, ",", "-1,234,567"}, {2147483647, ".", "2.147.483.647"},
        {-2147483648LL, ",", "-2,147,483,648"}, {100000, "\xC2\xA0", "100\xC2\xA0" "000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::FormatN0(c.v, c.sep), c.out) << c.v;
    // The default separator is left open, so only the length is checked: five digits and one byte.
    EXPECT_EQ(Utilities::FormatN0(17500).size(), 6u) << "some one-character separator";
}

TEST_F(UtilitiesTest, MoveXActivatesAndSlidesToTheLocalPositionInOneSecond) {
    TweenSystem tweens;
    engine.AddSystem(&tweens);
    GameObject* box = world.CreateObject("box");
    box->SetActive(false);
    box->transform().SetLocalPosition({0, 0, 5});
    Utilities::MoveX(box, 300, -40);
    EXPECT_TRUE(box->activeSelf());
    // 30 frames of 1/60 s are half of the one-second slide, hence Evaluate at 0.5. The 31 that
    // follow make 61, one frame to spare against rounding.
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(box->transform().localPosition().x, 300 * Evaluate(Ease::OutExpo, 0.5f), 1.0);
    Frames(31, 1.0 / 60.0);
    // z started at 5 and must end at 0: the slide sets the whole local position, not just x and y.
    EXPECT_EQ(box->transform().localPosition(), Vec3(300, -40, 0));
    // tweens is a local whose address the engine was given, so it must be taken out before it goes
    // out of scope.
    engine.RemoveSystem(&tweens);
}

TEST(Keys, FamiliesAndSelectionsFollowTheStoredNames) {
    EXPECT_EQ(Keys::parkingStars(12), "p_12");
    EXPECT_EQ(Keys::rims.family(3), "j_3");
    EXPECT_EQ(Keys::decals.items, 22);
    EXPECT_EQ(Keys::drivers.items, 11);
    EXPECT_EQ(Keys::plaka.def, "VELMORA GAMES");
    // Valid selections run from 0 to count - 1; anything outside goes to item 0, not to the
    // nearest end, so 21 of 21 gives 0.
    EXPECT_EQ(ClampSelection(20, 21), 20);
    EXPECT_EQ(ClampSelection(21, 21), 0);
    EXPECT_EQ(ClampSelection(-1, 21), 0);
}

// A damaged save is searched key by key for these: every kind of progress must be among them.
TEST(Keys, TheSalvageListHoldsEveryKindOfProgress) {
    const std::vector<std::string> all = vd::Keys::AllStored();
    for (const char* key : {"money", "LockStunt", "p_0", "p_39", "career_39", "cp_7", "ramps_0", "lap_39", "j_20", "d_21",
                            "a_10", "q_4", "jant", "egzozSound", "plaka", "sus_arka", "sound", "language"}) {
        EXPECT_NE(std::find(all.begin(), all.end(), key), all.end()) << key;
    }
    // Numbering starts at 0, so a_10 above is the eleventh and last of its kind.
    EXPECT_EQ(std::find(all.begin(), all.end(), "a_11"), all.end()) << "no item past a category's end";
}
