#pragma once
// Every stored key the game reads or writes, with the default each reader passes. A key family
// is a prefix followed by the decimal index ("p_" + 12 -> "p_12").
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct IntKey {
    std::string_view name;
    int def;
};
struct FloatKey {
    std::string_view name;
    float def;
};
struct StringKey {
    std::string_view name;
    std::string_view def;
};
struct KeyFamily {
    std::string_view prefix;
    std::string operator()(int index) const { return std::string(prefix) + std::to_string(index); }
};
// A family of ownership flags, with the selection key and item count of its garage category.
struct OwnershipFamily {
    KeyFamily family;
    IntKey selection;
    int items;
};

namespace Keys {

// Progress
inline constexpr IntKey money{"money", 17500};
inline constexpr KeyFamily parkingStars{"p_"};
inline constexpr KeyFamily careerDone{"career_"};
inline constexpr KeyFamily checkpointDone{"cp_"};
inline constexpr KeyFamily rampDone{"ramps_"};
inline constexpr KeyFamily lapDone{"lap_"};
inline constexpr IntKey lockFree{"LockFree", 0};
inline constexpr IntKey lockRace{"LockRace", 0};
inline constexpr IntKey lockDrift{"LockDrift", 0};
inline constexpr IntKey lockNight{"LockNight", 0};
inline constexpr IntKey lockStunt{"LockStunt", 0};

// Garage selections
inline constexpr IntKey jant{"jant", 0};
inline constexpr IntKey renk{"renk", 0};
inline constexpr IntKey renkCam{"renkCam", 0};
inline constexpr IntKey neon{"neon", 0};
inline constexpr IntKey spoyler{"spoyler", 0};
inline constexpr IntKey decal{"decal", 0};
inline constexpr IntKey detail{"detail", 0};
inline constexpr IntKey detailon{"detailon", 0};
inline constexpr IntKey cover{"cover", 0};
inline constexpr IntKey egzoz{"egzoz", 0};
inline constexpr IntKey egzozSound{"egzozSound", 0};
inline constexpr IntKey driver{"driver", 0};
inline constexpr FloatKey susOn{"sus_on", 0.15f};
inline constexpr FloatKey susArka{"sus_arka", 0.15f};
inline constexpr FloatKey camberOn{"camber_on", 0.0f};
inline constexpr FloatKey camberArka{"camber_arka", 0.0f};
inline constexpr StringKey plaka{"plaka", "VELMORA GAMES"};

// Garage ownership, one family per category
inline constexpr OwnershipFamily rims{{"j_"}, jant, 21};
inline constexpr OwnershipFamily colours{{"c_"}, renk, 21};
inline constexpr OwnershipFamily windowTints{{"w_"}, renkCam, 21};
inline constexpr OwnershipFamily exhausts{{"e_"}, egzoz, 21};
inline constexpr OwnershipFamily spoilers{{"s_"}, spoyler, 21};
inline constexpr OwnershipFamily decals{{"d_"}, decal, 22};
inline constexpr OwnershipFamily details{{"z_"}, detail, 21};
inline constexpr OwnershipFamily detailOns{{"q_"}, detailon, 21};
inline constexpr OwnershipFamily covers{{"v_"}, cover, 21};
inline constexpr OwnershipFamily neons{{"n_"}, neon, 21};
inline constexpr OwnershipFamily drivers{{"a_"}, driver, 11};

// Settings
inline constexpr IntKey control{"control", 0};  // 0 wheel left, 1 wheel right, 2 arrows, 3 tilt
inline constexpr IntKey manuelGear{"manuelGear", 0};
inline constexpr IntKey parkingSensors{"parkingSensors", 1};  // 1 on, 0 off
inline constexpr FloatKey sound{"sound", 0.5f};
// 1: the 3D view always at full resolution; 0: drawn smaller while frames run long.
inline constexpr IntKey fullResolution{"full_resolution", 0};
// The desktop window as the player left it.
inline constexpr IntKey fullscreen{"fullscreen", 0};
inline constexpr IntKey windowWidth{"window_width", 1280};
inline constexpr IntKey windowHeight{"window_height", 720};
inline constexpr std::string_view language = "language";          // no default: chosen at first start
inline constexpr std::string_view localization = "localization";  // default: the desktop's language

// Every key above, families expanded: what a damaged save is searched for key by key.
std::vector<std::string> AllStored();

}  // namespace Keys

// Clamps a stored selection index into its category; values outside can only come from a
// hand-edited or foreign settings file, and the stock item is the safe choice for them.
inline int ClampSelection(int stored, int items) { return stored >= 0 && stored < items ? stored : 0; }

}  // namespace vd
