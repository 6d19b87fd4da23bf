// The level check: drives every level's route through the game's own inputs and prints a line per
// level. Exits 0 only when every level checked passes (won, and for parking with the margin the
// level times are tuned to).
//   level-check                 every mode, every level
//   level-check parking         one mode (parking-upset: the same levels driven off their stride)
//   level-check parking 3 17    some levels of one mode
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int CheckMode(const vd::ModeCheck& mode, const std::vector<int>& only) {
    std::vector<int> levels = only;
    if (levels.empty()) {
        for (int n = 1; n <= mode.levelCount; ++n) levels.push_back(n);
    }
    int failed = 0;
    for (int n : levels) {
        if (n < 1 || n > mode.levelCount) {
            std::printf("%s %02d: FAIL no such level\n", mode.name, n);
            ++failed;
            continue;
        }
        vd::LevelOutcome r = mode.run(n);
        std::printf("%s %02d: %s %s\n", mode.name, n, r.won ? "won," : "FAIL", r.detail.c_str());
        if (!r.won) ++failed;
        std::fflush(stdout);
    }
    std::printf("%s: %zu level(s) checked, %d failed\n", mode.name, levels.size(), failed);
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    vd::Log::SetEchoToStderr(false);
    const char* modeName = argc > 1 ? argv[1] : nullptr;
    std::vector<int> only;
    for (int i = 2; i < argc; ++i) only.push_back(std::atoi(argv[i]));
    int failed = 0;
    bool found = false;
    for (const vd::ModeCheck& mode : kModes) {
        if (modeName && std::strcmp(modeName, mode.name) != 0) continue;
        found = true;
        failed += CheckMode(mode, only);
    }
    if (!found) {
        std::fprintf(stderr, "level-check: unknown mode '%s'\n", modeName);
        return 2;
    }
    return failed ? 1 : 0;
}
