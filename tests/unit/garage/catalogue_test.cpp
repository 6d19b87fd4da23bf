/*
 * Feeds ParsePrices catalogue texts, good and broken, and checks the prices and the log lines that
 * come out. File builds a complete catalogue from kCategories and swaps in one rim list, so a case
 * differs from a good file in that list alone. The log capture is shared, which is why it is
 * cleared before each faulty case.
 */
#include <gtest/gtest.h>

#include <string>

#include "garage/catalogue.h"
#include "platform/log/log.h"

using namespace vd;

namespace {

// A catalogue file with every list right, then one list replaced.
std::string File(const std::string& rimList) {
    std::string out = "{";
    for (const CategoryInfo& c : kCategories) {
        std::string list;
        if (c.id == Category::Rims && !rimList.empty()) {
            list = rimList;
        } else {
            list = "[0";
            for (int i = 1; i < c.owned.items; ++i) list += ",100";
            list += "]";
        }
        // The text starts as a single brace, so a size above 1 means an entry is already there and
        // a comma is due.
        out += std::string(out.size() > 1 ? "," : "") + "\"" + c.priceList + "\":" + list;
    }
    return out + "}";
}

// Makes 21 entries: a free stock item, nineteen at 500 and the given last one. That goes in as raw
// JSON, so a case can pass a number or a quoted string.
std::string Rims(const std::string& last) {
    std::string list = "[0";
    for (int i = 1; i < 20; ++i) list += ",500";
    return list + "," + last + "]";
}

}  // namespace

TEST(GarageCatalogue, ReadsEveryCategorysPrices) {
    GaragePrices p = ParsePrices(File(Rims("900")));
    ASSERT_EQ(p.of(Category::Rims).size(), 21u);
    EXPECT_EQ(p.of(Category::Rims)[20], 900);
    EXPECT_EQ(p.of(Category::Decals).size(), 22u);
    EXPECT_EQ(p.of(Category::Drivers).size(), 11u);
    EXPECT_EQ(p.of(Category::Drivers)[10], 100);
}

// A faulty list takes only its own category off sale, and says why.
TEST(GarageCatalogue, AFaultyListTakesItsCategoryOffSale) {
    struct Case {
        const char* what;
        std::string rims;
        const char* logged;
    };
    // In the last case substr(2) drops the "[0" from the good list, which leaves "[7,500,..." with
    // the right length and a priced stock item.
    const Case cases[] = {
        {"too short", "[0,500]", "has 2 prices for 21 items"},
        {"not a list", "{\"a\":1}", "is not a list"},
        {"negative", Rims("-5"), "price 20 is not a whole number"},
        {"fractional", Rims("12.5"), "price 20 is not a whole number"},
        {"too dear", Rims("20000000"), "price 20 is not a whole number"},
        {"text", Rims("\"1000\""), "price 20 is not a whole number"},
        {"priced stock item", "[7" + Rims("500").substr(2), "puts a price on the stock item"},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        GaragePrices p = ParsePrices(File(c.rims));
        const auto& rims = p.of(Category::Rims);
        ASSERT_EQ(rims.size(), 21u) << c.what;
        EXPECT_EQ(rims[0], 0) << c.what;
        // One bad price takes the whole list down: with -5 at item 20, item 1 is off sale too
        // although its 500 was fine.
        for (int i = 1; i < 21; ++i) EXPECT_EQ(rims[static_cast<std::size_t>(i)], kNotForSale) << c.what << " item " << i;
        EXPECT_EQ(p.of(Category::Colours)[1], 100) << c.what;
        EXPECT_TRUE(Log::CapturedContains("Load json file error: garage/catalogue rimPrice")) << c.what;
        EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.what;
    }
}

TEST(GarageCatalogue, AnUnreadableFileLeavesOnlyStockItems) {
    // Empty, no JSON, JSON that is not an object, and an object cut short.
    for (const char* text : {"", "not json", "[1,2]", "{\"rimPrice\":"}) {
        GaragePrices p = ParsePrices(text);
        for (const CategoryInfo& c : kCategories) {
            const auto& prices = p.of(c.id);
            // Has to hold before the first and last prices are read below.
            ASSERT_EQ(static_cast<int>(prices.size()), c.owned.items) << text;
            EXPECT_EQ(prices[0], 0);
            EXPECT_EQ(prices.back(), kNotForSale) << text << " " << c.handler;
        }
    }
}
