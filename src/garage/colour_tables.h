#pragma once
// The garage's paint, neon and window tint rows. The garage and the level share the body and
// neon rows but tint their glass from different rows: the level's glass stays lighter so the
// road ahead can be read through it.
#include <array>
#include <cstdint>

#include "platform/core/math.h"

namespace vd {

struct Rgba8 {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Bytes over 255, the engine's colour.
inline Vec4 ToColor(const Rgba8& c) { return Vec4(c.r, c.g, c.b, c.a) / 255.0f; }

namespace ColourTables {
inline constexpr int kRows = 21;

// A row outside 0..20 falls back to the row each table names for strangers.
Rgba8 Body(int row);          // outside: row 0
Rgba8 Neon(int row);          // outside: row 1
Rgba8 GarageWindow(int row);  // outside: row 0
Rgba8 LevelWindow(int row);   // outside: row 0
}  // namespace ColourTables

}  // namespace vd
