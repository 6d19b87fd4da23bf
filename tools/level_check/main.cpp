// The level check: drives every level's route through the game's own inputs and prints a line per
// level and driver. Exits 0 only when every result checked lies in its band (see bands.cpp).
//   level-check                      every mode, every level, the autopilot alone
//   level-check parking              one mode (parking-upset: the same levels driven off their stride)
//   level-check parking 3 17 20-25   some levels of one mode
//   level-check --people career      the autopilot, then the person models, on each level
//   level-check --driver human lap   one person model alone (human, slow, flat-out)
// A run over all of a mode's levels also prints how difficulty climbs with the level number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mode_check.h"
#include "platform/log/log.h"

namespace {

// Each mode adds one row; its runner lives in its own files beside this one.
const vd::ModeCheck kModes[] = {
    {"parking", 40, vd::CheckParkingLevel},
    {"career", 40, vd::CheckCareerLevel},
    {"checkpoint", 40, vd::CheckCheckpointLevel},
    {"lap", 40, vd::CheckLapLevel},
    {"ramp", 40, vd::CheckRampLevel},
    {"parking-upset", 40, vd::CheckParkingLevelUpset},
};

int CheckMode(const vd::ModeCheck& mode, const std::vector<int>& only, const std::vector<vd::DriverModel>& drivers) {
    std::vector<int> levels = only;
    if (levels.empty()) {
        for (int n = 1; n <= mode.levelCount; ++n) levels.push_back(n);
    }
    std::vector<std::vector<vd::LevelOutcome>> results(drivers.size());
    int failed = 0;
    for (int n : levels) {
        if (n < 1 || n > mode.levelCount) {
            std::printf("%s %02d: FAIL no such level\n", mode.name, n);
            ++failed;
            continue;
        }
        bool levelFailed = false;
        for (const vd::DriverModel& driver : drivers) {
            vd::LevelOutcome r = mode.run(n, driver);
            results[static_cast<std::size_t>(&driver - drivers.data())].push_back(r);
            std::string why = vd::OutOfBand(mode.name, driver, r);
            // The autopilot's line keeps the form the level generators read back.
            std::string who = drivers.size() > 1 || !vd::IsAutopilot(driver) ? std::string(" ") + driver.name : "";
            std::printf("%s %02d%s: %s %s%s%s\n", mode.name, n, who.c_str(), r.won ? "won," : "lost,", r.detail.c_str(),
                        why.empty() ? "" : "; FAIL ", why.c_str());
            levelFailed = levelFailed || !why.empty();
            std::fflush(stdout);
        }
        if (levelFailed) ++failed;
    }
    if (only.empty()) {
        for (std::size_t d = 0; d < drivers.size(); ++d) {
            std::string why = vd::ClimbFault(mode.name, drivers[d], results[d]);
            if (!why.empty()) ++failed;
        }
    }
    std::printf("%s: %zu level(s) checked, %d failed\n", mode.name, levels.size(), failed);
    return failed;
}

// "7" or "3-12".
bool AddLevels(const char* arg, std::vector<int>& levels) {
    char* end = nullptr;
    long from = std::strtol(arg, &end, 10);
    long to = from;
    if (end == arg) return false;
    if (*end == '-') {
        const char* rest = end + 1;
        to = std::strtol(rest, &end, 10);
        if (end == rest) return false;
    }
    if (*end != '\0' || to < from || to - from > 1000) return false;
    for (long n = from; n <= to; ++n) levels.push_back(static_cast<int>(n));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    vd::Log::SetEchoToStderr(false);
    std::vector<vd::DriverModel> drivers{vd::kAutopilot};
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--people") == 0) {
        drivers = {vd::kAutopilot, vd::kHumanDriver, vd::kSlowDriver};
        ++arg;
    } else if (arg + 1 < argc && std::strcmp(argv[arg], "--driver") == 0) {
        const char* name = argv[arg + 1];
        const vd::DriverModel* pick = std::strcmp(name, "human") == 0  ? &vd::kHumanDriver
                                      : std::strcmp(name, "slow") == 0 ? &vd::kSlowDriver
                                      : std::strcmp(name, "flat-out") == 0 ? &vd::kFlatOut
                                      : std::strcmp(name, "autopilot") == 0 ? &vd::kAutopilot
                                                                            : nullptr;
        if (!pick) {
            std::fprintf(stderr, "level-check: unknown driver '%s' (autopilot, human, slow, flat-out)\n", name);
            return 2;
        }
        drivers = {*pick};
        arg += 2;
    }
    const char* modeName = arg < argc ? argv[arg++] : nullptr;
    std::vector<int> only;
    for (; arg < argc; ++arg) {
        if (!AddLevels(argv[arg], only)) {
            std::fprintf(stderr, "level-check: '%s' is not a level number or range\n", argv[arg]);
            return 2;
        }
    }
    int failed = 0;
    bool found = false;
    for (const vd::ModeCheck& mode : kModes) {
        if (modeName && std::strcmp(modeName, mode.name) != 0) continue;
        found = true;
        failed += CheckMode(mode, only, drivers);
    }
    if (!found) {
        std::fprintf(stderr, "level-check: unknown mode '%s'\n", modeName);
        return 2;
    }
    return failed ? 1 : 0;
}
