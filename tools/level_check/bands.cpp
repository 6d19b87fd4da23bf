// What each mode's levels are tuned to, driver by driver. The autopilot and the player the levels
// are made for (quarter-second reactions, keys, 85 % of the autopilot's pace) win every level;
// three parking stars take skill: the autopilot earns them, that player two or three, a slow
// player (70 %) one or two. A checkpoint clock is tight enough that the slow player is
// close to running out.
#include <cstdio>
#include <cstring>

#include "mode_check.h"

namespace vd {
namespace {

std::string Printf(const char* format, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

bool Is(const DriverModel& d, const DriverModel& model) { return std::strcmp(d.name, model.name) == 0; }

}  // namespace

// The share of a checkpoint clock a slow player may still have left.
constexpr float kSlowCheckpointShare = 0.15f;

std::string OutOfBand(const std::string& mode, const DriverModel& driver, const LevelOutcome& r) {
    const bool slow = Is(driver, kSlowDriver);
    if (mode == "checkpoint" && slow) {
        if (!r.won || r.margin <= kSlowCheckpointShare * r.clock) return "";
        return Printf("a slow driver has %.0f s of %.0f left: the clock is too generous", r.margin, r.clock);
    }
    if (!r.won) return slow && mode != "parking" ? "" : "not won";
    if (mode != "parking" || r.stars < 0) return "";
    const int lo = Is(driver, kAutopilot) ? 3 : slow ? 1 : 2;
    const int hi = slow ? 2 : 3;
    if (r.stars >= lo && r.stars <= hi) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d star(s), this driver should get %d to %d", r.stars, lo, hi);
    return buf;
}

}  // namespace vd
