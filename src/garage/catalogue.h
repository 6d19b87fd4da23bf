#pragma once
// The garage's eleven item categories as one table: what each one is called by its buttons,
// where its ownership and selection are stored, and how its items show on their buttons. The
// prices come from resources/garage/catalogue.json, the file a designer tunes.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "progress/keys.h"

namespace vd {

enum class Category { Rims, Colours, WindowTints, Exhausts, Spoilers, Decals, Details, DetailOns, Covers, Neons, Drivers };

// How an item button shows its item: a swatch of the item's colour, or a drawn picture of it.
enum class ItemLook { Swatch, Picture };

struct CategoryInfo {
    Category id;
    const char* handler;    // the click handler; item button i is named handler + "_" + i
    const char* priceList;  // its price list in the catalogue file
    OwnershipFamily owned;  // ownership prefix, selection key, number of items
    ItemLook look;
};

// In the order the menu hides the lock icons of owned items when it starts.
inline constexpr std::array<CategoryInfo, 11> kCategories{{
    {Category::Rims, "JantClick", "rimPrice", Keys::rims, ItemLook::Picture},
    {Category::Colours, "ColorClick", "colorPrice", Keys::colours, ItemLook::Swatch},
    {Category::WindowTints, "WindowClick", "windowPrice", Keys::windowTints, ItemLook::Swatch},
    {Category::Exhausts, "ExhaustClick", "exhausetPrice", Keys::exhausts, ItemLook::Picture},
    {Category::Spoilers, "SpoilerClick", "spoylerPrice", Keys::spoilers, ItemLook::Picture},
    {Category::Decals, "DecalClick", "decalPrice", Keys::decals, ItemLook::Picture},
    {Category::Details, "DetailClick", "detailPrice", Keys::details, ItemLook::Picture},
    {Category::DetailOns, "DetailonClick", "detailonPrice", Keys::detailOns, ItemLook::Picture},
    {Category::Covers, "coverClick", "coverPrice", Keys::covers, ItemLook::Picture},
    {Category::Neons, "NeonClick", "neonPrice", Keys::neons, ItemLook::Swatch},
    {Category::Drivers, "DriverClick", "driverPrice", Keys::drivers, ItemLook::Picture},
}};

// A category's row is the one at its own number.
static_assert([] {
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (static_cast<std::size_t>(kCategories[i].id) != i) return false;
    }
    return true;
}());
inline const CategoryInfo& Info(Category c) { return kCategories[static_cast<std::size_t>(c)]; }

// A price that could not be read: the item is not for sale until the file is mended.
inline constexpr int kNotForSale = -1;

struct GaragePrices {
    std::array<std::vector<int>, kCategories.size()> prices;  // by category, then item
    const std::vector<int>& of(Category c) const { return prices[static_cast<std::size_t>(c)]; }
};

// Reads the catalogue file's text. A list that is missing, of the wrong length, with a price
// that is not a whole number from 0 to 10 000 000, or with a price on the stock item leaves its
// category with only the stock item for sale; each fault is logged.
GaragePrices ParsePrices(std::string_view json);
// The catalogue as shipped ("garage/catalogue" among the text resources), read once per run.
const GaragePrices& CataloguePrices();

}  // namespace vd
