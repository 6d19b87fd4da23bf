/*
 * Reads the garage's price lists from JSON and checks each one before its numbers are used. A
 * faulty list affects only its own category, which falls back to a free stock item with the rest
 * not for sale. CataloguePrices loads the text on its first call and keeps the parsed result for
 * later callers.
 */
#include "garage/catalogue.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

// Low enough for an accepted price to fit an int. The message in Check spells out the same limit
// as text, so the two must change together.
constexpr long long kMostCoins = 10'000'000;

// Needs at least one item, as out[0] is written without a test. Four items give {0, -1, -1, -1}.
std::vector<int> NotForSale(int items) {
    std::vector<int> out(static_cast<std::size_t>(items), kNotForSale);
    out[0] = 0;
    return out;
}

// The reason a price list cannot be used, or empty when it can.
std::string Check(const nlohmann::json& list, int items) {
    if (!list.is_array()) return "is not a list";
    // Has to come before the read of list[0] below, which an empty list does not have.
    if (static_cast<int>(list.size()) != items) return "has " + std::to_string(list.size()) + " prices for " + std::to_string(items) + " items";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        // The type test goes first because get would cut 2.5 down to 2 and throw on a string. A
        // price written as 5.0 counts as a float and is refused too.
        if (!p.is_number_integer() || p.get<long long>() < 0 || p.get<long long>() > kMostCoins) {
            return "price " + std::to_string(i) + " is not a whole number from 0 to 10000000";
        }
    }
    if (list[0].get<long long>() != 0) return "puts a price on the stock item";
    return {};
}

}  // namespace

GaragePrices ParsePrices(std::string_view text) {
    GaragePrices out;
    // The false turns exceptions off: malformed text gives a discarded value, which fails the
    // object test below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Load json file error: garage/catalogue is not a JSON object");
        // With an empty object the loop still runs, so each category gets its fallback prices and
        // logs its list as missing.
        doc = nlohmann::json::object();
    }
    for (const CategoryInfo& c : kCategories) {
        std::vector<int>& prices = out.prices[static_cast<std::size_t>(c.id)];
        auto it = doc.find(c.priceList);
        std::string fault = it == doc.end() ? "is missing" : Check(*it, c.owned.items);
        if (!fault.empty()) {
            Log::Error("Load json file error: garage/catalogue " + std::string(c.priceList) + " " + fault);
            prices = NotForSale(c.owned.items);
            continue;
        }
        for (const auto& p : *it) prices.push_back(p.get<int>());
    }
    return out;
}

const GaragePrices& CataloguePrices() {
    static const GaragePrices prices = [] {
        std::optional<std::string> text = TextResources::Load("garage/catalogue");
        if (!text) Log::Error("Load json file error: garage/catalogue not found");
        return ParsePrices(text ? *text : std::string_view{});
    }();
    return prices;
}

}  // namespace vd
