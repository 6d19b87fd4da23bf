// The parking level check: drives every parking level's route through the game's own inputs and
// prints a line per level. Exits 0 only when every level is won with at least one star without
// touching an obstacle. An argument limits it to the levels named ("3 17 40").
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/level_data.h"
#include "parking_run.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
    if (levels.empty()) {
        for (int n = 1; n <= 40; ++n) levels.push_back(n);
    }
    vd::Log::SetEchoToStderr(false);
    int failed = 0;
    for (int n : levels) {
        auto level = vd::LoadParkingLevel(n);
        if (!level) {
            std::printf("parking %02d: FAIL the level file does not load\n", n);
            ++failed;
            continue;
        }
        vd::ParkingRunResult r = vd::RunParkingLevel(*level);
        if (r.won) {
            std::printf("parking %02d: won, %d star%s, %.1f s left\n", n, r.stars, r.stars == 1 ? "" : "s", r.timeLeft);
        } else {
            std::printf("parking %02d: FAIL %s\n", n, r.fault.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("%zu level(s) checked, %d failed\n", levels.size(), failed);
    return failed ? 1 : 0;
}
