/*
 * Turns the argument list into a CommandLine in one walk from left to right. Options with a value
 * take the next argument through one shared helper, and numbers go through a parser that accepts
 * the whole text or nothing. The first problem ends the walk with `error` set; options read before
 * it stay in the result, so a caller must look at `error` first. A repeated option overwrites its
 * earlier value.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

// from_chars skips no leading blanks, ignores the locale and reports overflow through ec. The test
// on ptr refuses leftovers: "12x" yields 12 but stops at the x, so the result is false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a whole number. w or h may already be overwritten when it returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

std::string FormatLimit(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

}  // namespace

const char* UsageText() {
    return "usage: velmora-drive [--headless] [--data-dir DIR] [--scene NAME|INDEX] [--script FILE]\n"
           "                     [--frames N] [--seconds S] [--dt S] [--size WxH] [--screenshot FILE]\n"
           "                     [--log FILE] [--host-config FILE] [--seed N] [--no-vsync] [--version] [--help]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // i is captured by reference, so taking a value also moves the loop past it. The next
        // argument is taken even when it looks like an option: "--scene --headless" asks for a
        // scene named "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty name is never what was meant: an empty --data-dir would save into the
            // player's real folder, an empty --script would leave a headless run without end.
            if (out.empty()) {
                r.error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--version") o.showVersion = true;
        else if (a == "--no-vsync") o.noVsync = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return r; }
        else if (a == "--scene") { if (!value(o.scene)) return r; }
        else if (a == "--script") { if (!value(o.script)) return r; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return r; }
        else if (a == "--log") { if (!value(o.logFile)) return r; }
        else if (a == "--host-config") { if (!value(o.hostConfig)) return r; }
        else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            if (!ParseNumber(v, n) || n < 0 || n > kMaxFrames) {
                r.error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + v;
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--dt") {
            if (!value(v)) return r;
            double d = 0;
            const bool isDt = a == "--dt";
            const double lo = isDt ? kMinDt : 0, hi = isDt ? 1 : kMaxSeconds;
            // from_chars also reads "nan" and "inf". NaN would slip through both range tests,
            // since each comparison with it is false, so isfinite is needed.
            if (!ParseNumber(v, d) || !std::isfinite(d) || d < lo || d > hi) {
                r.error = a + " needs a number of seconds from " + FormatLimit(lo) + " to " + FormatLimit(hi) + ", not " + v;
                return r;
            }
            if (a == "--dt") o.dt = d; else o.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned n = 0;
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number from 0 to 4294967295, not " + v;
                return r;
            }
            o.seed = n;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) { r.error = "--size needs WxH, not " + v; return r; }
            // Tells a requested 1280x720 from the default of the same size.
            o.sizeGiven = true;
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    return r;
}

}  // namespace vd
