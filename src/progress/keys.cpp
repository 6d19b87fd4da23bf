/*
 * Flattens the key tables of the header into one list of names, so a damaged save can be searched
 * key by key. The list is written out by hand, so a newly declared key is found only once it is
 * added here too.
 */
#include "progress/keys.h"

namespace vd::Keys {

std::vector<std::string> AllStored() {
    std::vector<std::string> keys;
    for (IntKey k : {money, lockFree, lockRace, lockDrift, lockNight, lockStunt, jant, renk, renkCam, neon, spoyler, decal,
                     detail, detailon, cover, egzoz, egzozSound, driver, control, manuelGear, fullscreen, windowWidth,
                     windowHeight}) {
        keys.emplace_back(k.name);
    }
    for (FloatKey k : {susOn, susArka, camberOn, camberArka, sound}) keys.emplace_back(k.name);
    keys.emplace_back(plaka.name);
    keys.emplace_back(language);
    keys.emplace_back(localization);
    constexpr int kLevels = 40;
    for (const KeyFamily& levels : {parkingStars, careerDone, checkpointDone, rampDone, lapDone}) {
        for (int i = 0; i < kLevels; ++i) keys.push_back(levels(i));
    }
    for (const OwnershipFamily& owned : {rims, colours, windowTints, exhausts, spoilers, decals, details, detailOns,
                                         covers, neons, drivers}) {
        // Index 0, the stock item, gets no ownership key: rims with 21 items yield "j_1" to
        // "j_20".
        for (int i = 1; i < owned.items; ++i) keys.push_back(owned.family(i));
    }
    return keys;
}

}  // namespace vd::Keys
