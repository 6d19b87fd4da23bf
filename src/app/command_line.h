#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Bounds on the headless run, so a frame count computed from them always fits: a day of game
// time, frames of at least 0.1 ms.
constexpr long kMaxFrames = 100'000'000;
constexpr double kMaxSeconds = 86400;
constexpr double kMinDt = 1e-4;

struct CommandLine {
    bool headless = false;
    bool showVersion = false;
    bool showHelp = false;
    bool noVsync = false;       // windowed: frames as fast as they go, for measuring
    std::string dataDir;        // empty: the per-user data folder
    std::string scene;          // empty: build index 0; digits: a build index; otherwise a name
    std::string script;
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;     // headless frame step, unscaled seconds
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;     // --size: this exact window, not the one the player left
    std::string screenshot;
    std::string logFile;
    std::string hostConfig;
    std::optional<unsigned> seed;  // --seed: the game's random draws repeat from run to run
};

struct ParseResult {
    CommandLine options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace vd
