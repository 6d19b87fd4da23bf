// What each mode's levels are tuned to, driver by driver. The autopilot and the player the levels
// are made for (quarter-second reactions, keys, 85 % of the autopilot's pace) win every level;
// three parking stars take skill: the autopilot earns them, that player two or three, a slow
// player (70 %) one or two. A checkpoint clock is tight enough that the slow player is
// close to running out.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <numeric>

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

// The least rank correlation of level number and difficulty.
constexpr double kClimb = 0.9;

// Every mode's levels are now laid out in order of difficulty.
bool ClimbChecked(const std::string& mode) {
    return mode == "lap" || mode == "ramp" || mode == "career" || mode == "checkpoint" || mode == "parking";
}

// The share of a checkpoint clock a slow player may still have left.
constexpr float kSlowCheckpointShare = 0.15f;

std::string OutOfBand(const std::string& mode, const DriverModel& driver, const LevelOutcome& r) {
    if (driver.flatOut) {
        if (r.stuck) return "left standing short of the finish";
        // Held flat out a car flies its kickers far over their speed; a course that lets it land
        // such a jump and drive on does not punish a jump taken too fast.
        if (r.won && r.overFed > kOverFed) return Printf("won with a jump taken %.1f m/s over its speed", r.overFed);
        return "";
    }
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

double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    auto ranks = [](const std::vector<double>& v) {
        std::vector<std::size_t> order(v.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return v[i] < v[j]; });
        std::vector<double> r(v.size());
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i;
            while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
            for (std::size_t k = i; k <= j; ++k) r[order[k]] = (static_cast<double>(i + j)) / 2.0;
            i = j + 1;
        }
        return r;
    };
    const std::vector<double> ra = ranks(a), rb = ranks(b);
    const double n = static_cast<double>(a.size());
    if (a.size() != b.size() || a.size() < 2) return 0;
    const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n, mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

std::string ClimbFault(const std::string& mode, const DriverModel& driver, const std::vector<LevelOutcome>& levels) {
    if (driver.flatOut) {
        // Says nothing of how hard a level is; tells how the landings meet an over-fed jump.
        int overFed = 0, inWater = 0;
        float nearest = INFINITY, furthest = 0;
        for (const LevelOutcome& r : levels) {
            if (r.overFed <= kOverFed) continue;
            ++overFed;
            if (std::isnan(r.fellPastTakeOff)) continue;
            ++inWater;
            nearest = std::min(nearest, r.fellPastTakeOff);
            furthest = std::max(furthest, r.fellPastTakeOff);
        }
        std::printf("%s %s: %d of %zu levels flown over a jump's speed, %d of them into the water", mode.c_str(), driver.name,
                    overFed, levels.size(), inWater);
        if (inWater) std::printf(" %.0f-%.0f m past the take-off", nearest, furthest);
        std::printf("\n");
        return "";
    }
    std::vector<double> number, seconds, numberWithClock, share;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelOutcome& r = levels[i];
        if (!r.won) continue;
        number.push_back(static_cast<double>(i + 1));
        seconds.push_back(r.seconds);
        if (r.clock > 0 && !std::isnan(r.margin)) {
            numberWithClock.push_back(static_cast<double>(i + 1));
            share.push_back(r.margin / r.clock);
        }
    }
    const double byTime = RankCorrelation(number, seconds);
    const bool hasClock = share.size() > 1;
    // Harder levels leave less of the clock: the share falls as the number rises.
    const double byMargin = hasClock ? -RankCorrelation(numberWithClock, share) : 0;
    std::printf("%s %s: rank correlation of level number and drive time %.2f", mode.c_str(), driver.name, byTime);
    if (hasClock) std::printf(", and falling share of the clock left %.2f", byMargin);
    std::printf("\n");
    if (!ClimbChecked(mode)) return "";
    std::string why;
    if (byTime < kClimb) why = "drive times do not climb with the level number";
    if (hasClock && Is(driver, kHumanDriver) && byMargin < kClimb) why += why.empty() ? "the clock left does not shrink" : ", nor the clock left shrink";
    if (!why.empty()) std::printf("%s %s: FAIL %s\n", mode.c_str(), driver.name, why.c_str());
    return why;
}

}  // namespace vd
