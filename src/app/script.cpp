/*
 * Runs text scripts that drive the engine frame by frame and check the outcome. RunFile reads the
 * text, Parse splits it and checks every command name and argument count before anything runs, and
 * Run carries the lines out in order and counts failures. Parse and Run look commands up in the
 * same table, filled by the constructor and extended through AddCommand, so extra commands must be
 * added before parsing. The result is 0 when all executed lines passed, 1 when some failed, and 2
 * when the script could not be read or parsed.
 */
#include "app/script.h"

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/probes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/web.h"
#include "platform/resources/outside_picture.h"
#include "platform/store/settings_store.h"

namespace vd {
namespace {

// from_chars refuses a leading plus, so one is removed first. The whole text must be used up, and
// "inf" and "nan", which from_chars would read, are turned down; CompareValues therefore treats
// them as text.
bool ParseDouble(std::string_view s, double& out) {
    // front() on an empty view is undefined, so this test has to come first.
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// Takes whole numbers only: "3.5" stops at the point and fails, and so does a value outside the
// range of int.
bool ParseInt(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The longest a script may wait or step in one line: an hour of game time, a million frames.
// Past these a typo like "wait 1e300" would run for ever (or, cast to a frame count, not at all).
constexpr double kMaxWaitSeconds = 3600;
// The messages of "wait" and "frames" spell both limits out as 3600 and 1000000, so change them
// together.
constexpr int kMaxFramesPerLine = 1'000'000;
constexpr std::uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;

// Keep this list in step with CompareValues. Commands check it before reading a value, so a
// mistyped operator is reported as such and not as a failed comparison.
bool IsOp(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~=";
}

using Outcome = ScriptRunner::Outcome;

Outcome Fail(std::string detail) { return {false, std::move(detail)}; }

// "OP VALUE [TOLERANCE]" at args[from...]
Outcome CompareAt(std::string_view actual, const std::vector<std::string>& args, std::size_t from) {
    // Both words must exist; the minimum argument counts see to that. "expect pref" has at least
    // four arguments and starts at 2, "expect value" at least three and starts at 1.
    const std::string& op = args[from];
    const std::string& expected = args[from + 1];
    // The tolerance matters to "~=" alone, but a malformed one fails the line whatever the
    // operator.
    double tol = 0.001;
    if (args.size() > from + 2 && !ParseDouble(args[from + 2], tol)) return Fail("bad tolerance " + args[from + 2]);
    std::string error;
    if (!CompareValues(actual, op, expected, tol, &error)) {
        // An empty error means the comparison was made and did not hold, so the actual value is
        // the useful thing to report.
        return Fail(error.empty() ? "actual " + std::string(actual) : error);
    }
    return {};
}

}  // namespace

// Quotes and # are special only at the start of a word: a#b stays one word, while a lone # ends
// the line. On an unclosed quote it returns false with the words found so far still in the list,
// so callers must not use them then.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') { ++i; continue; }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // A backslash escapes a quote or another backslash and is kept before anything
                // else, so "C:\temp" comes through unchanged.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') word += line[i++];
        }
        // A quoted empty word is kept as an argument, which is how a script can store or expect an
        // empty text.
        words.push_back(std::move(word));
    }
    return true;
}

bool CompareValues(std::string_view actual, std::string_view op, std::string_view expected, double tolerance,
                   std::string* error) {
    double a = 0, e = 0;
    bool numeric = ParseDouble(actual, a) && ParseDouble(expected, e);
    // Numbers are compared as numbers only when both sides parse: "1.0" equals "1". Otherwise the
    // texts must match exactly, and operators other than == and != fail with an error.
    if (!numeric) {
        if (op == "==") return actual == expected;
        if (op == "!=") return actual != expected;
        if (error) *error = "actual " + std::string(actual) + " is not a number for " + std::string(op);
        return false;
    }
    // Equality is exact, so computed values are better checked with "~=": 0.9995 ~= 1 holds at the
    // tolerance of 0.001 that CompareAt uses by default.
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (op == "<") return a < e;
    if (op == "<=") return a <= e;
    if (op == ">") return a > e;
    if (op == ">=") return a >= e;
    if (op == "~=") return std::fabs(a - e) <= tolerance;
    if (error) *error = "unknown comparison " + std::string(op);
    return false;
}

// frameDt must be above zero, since RunSeconds divides by it. host may be null; the "host
// video-done" command checks for that.
ScriptRunner::ScriptRunner(Engine& engine, double frameDt, DesktopHost* host)
    : engine_(engine), dt_(frameDt), host_(host) {
    AddCoreCommands();
}

// Adding a name again replaces the earlier command. Names of checks contain spaces, as in "expect
// no log", and must be spelled the way Lookup puts them together.
void ScriptRunner::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

void ScriptRunner::RunFrames(long n) {
    // A quit request is looked at in Run after the whole line, not between these frames.
    for (long i = 0; i < n; ++i) engine_.RunFrame(dt_);
}

void ScriptRunner::RunSeconds(double seconds) {
    // Rounds up, so a wait is never cut short by a part of a frame: 0.99 s at 1/60 is 59.4 and
    // runs 60 frames. Taking off 1e-9 keeps division noise from adding one: 60.0000000001 still
    // gives 60.
    long n = static_cast<long>(std::ceil(seconds / dt_ - 1e-9));
    RunFrames(n < 0 ? 0 : n);
}

// Finds the command for a line and sets argStart to the index of its first argument. "expect value
// time.scale == 1" matches "expect value" with argStart 2, leaving three arguments. When it
// returns null, argStart means nothing.
const ScriptRunner::Command* ScriptRunner::Lookup(const std::vector<std::string>& words, std::size_t& argStart) const {
    if (words.empty()) return nullptr;
    if (words[0] == "expect") {
        // With three or more words there is no falling back to a shorter name: "expect no foo" is
        // either a command of that full name or unknown.
        if (words.size() >= 3 && words[1] == "no") {
            auto it = commands_.find("expect no " + words[2]);
            argStart = 3;
            return it == commands_.end() ? nullptr : &it->second;
        }
        if (words.size() >= 3 && words[1] == "missing") {
            auto it = commands_.find("expect missing " + words[2]);
            argStart = 3;
            return it == commands_.end() ? nullptr : &it->second;
        }
        if (words.size() < 2) return nullptr;
        auto it = commands_.find("expect " + words[1]);
        argStart = 2;
        return it == commands_.end() ? nullptr : &it->second;
    }
    auto it = commands_.find(words[0]);
    argStart = 1;
    return it == commands_.end() ? nullptr : &it->second;
}

// Stops at the first bad line and records its number, counted from 1, so an errorLine of 0 means
// success. Lines parsed before the error remain in the result, but Run refuses the script as a
// whole.
ParsedScript ScriptRunner::Parse(std::string_view text) const {
    ParsedScript out;
    int number = 0;
    std::size_t pos = 0;
    // pos may equal the size, as it does after a final newline; what is left is then an empty line
    // that adds no command.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        std::vector<std::string> words;
        if (!SplitScriptLine(line, words)) {
            out.errorLine = number;
            out.error = "unterminated quote";
            return out;
        }
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        std::size_t argStart = 0;
        const Command* c = Lookup(words, argStart);
        if (!c) {
            out.errorLine = number;
            out.error = "unknown command: " + std::string(line);
            return out;
        }
        int n = static_cast<int>(words.size() - argStart);
        // Checking the count here lets each command index its arguments up to its minimum without
        // testing again. Commands with a range still have to check the exact count themselves.
        if (n < c->minArgs || n > c->maxArgs) {
            out.errorLine = number;
            out.error = "wrong number of arguments: " + std::string(line);
            return out;
        }
        // The line number is stored because blank and comment lines are dropped, so the position
        // in the list no longer matches the file.
        out.lines.push_back({number, std::move(words)});
        if (end == text.size()) break;
    }
    return out;
}

// A failed line is reported and counted but does not stop the script, so one run shows all
// failures up to the end or a quit.
int ScriptRunner::Run(const ParsedScript& script) {
    if (script.errorLine) {
        std::fprintf(stderr, "script line %d: %s\n", script.errorLine, script.error.c_str());
        return 2;
    }
    // Log checks should see what this script caused, not lines captured during startup or by an
    // earlier script.
    Log::ClearCaptured();
    int failures = 0;
    for (const ScriptLine& line : script.lines) {
        std::size_t argStart = 0;
        // Not tested for null: Parse has already found a command for the same words. This holds as
        // long as the script was parsed with the same set of commands.
        const Command* c = Lookup(line.words, argStart);
        std::vector<std::string> args(line.words.begin() + static_cast<long>(argStart), line.words.end());
        Context ctx{*this, args};
        Outcome o = c->run(ctx);
        if (!o.ok) {
            ++failures;
            std::string text;
            for (const std::string& w : line.words) text += (text.empty() ? "" : " ") + w;
            std::fprintf(stderr, "script line %d failed: %s: %s\n", line.number, text.c_str(), o.detail.c_str());
        }
        // Quitting ends the script after the current line. The lines left are not run and do not
        // count as failures.
        if (Application::quitRequested()) break;
    }
    if (failures) std::fprintf(stderr, "script: %d line(s) failed\n", failures);
    return failures ? 1 : 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    // A folder opens as a stream that reads nothing, which would pass as an empty script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "script %s cannot be read: it is not a file\n", path.c_str());
        return 2;
    }
    // When the size cannot be read, file_size returns the largest possible value, so that case is
    // refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) {
        std::fprintf(stderr, "script %s cannot be read: it is larger than 4 MiB\n", path.c_str());
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // Copying an empty file sets the fail bit of ss, not of in. The check below looks at in alone,
    // so an empty file passes as a script without lines.
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        std::fprintf(stderr, "script %s cannot be read\n", path.c_str());
        return 2;
    }
    std::string text = ss.str();
    // Editors on some desktops start a UTF-8 file with a byte-order mark; it is not part of line 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return Run(Parse(text));
}

void ScriptRunner::AddCoreCommands() {
    AddClockCommands();
    AddInputCommands();
    AddHostAndPrefCommands();
    AddExpectCommands();
}

// Time passing: seconds, frames, and until the web is quiet.
void ScriptRunner::AddClockCommands() {
    AddCommand("wait", {1, 1, [](Context& c) -> Outcome {
        double s = 0;
        if (!ParseDouble(c.args[0], s) || s < 0 || s > kMaxWaitSeconds) {
            return Fail("bad seconds " + c.args[0] + " (0 to 3600)");
        }
        c.runner.RunSeconds(s);
        return {};
    }});
    // Headless frames outrun the clock, so a web answer may need more frames than any fixed
    // wait gives: run frames until nothing is on its way (10 s of real time at most).
    AddCommand("settle", {0, 0, [](Context& c) -> Outcome {
        // The limit is measured in real time, since game time advances by a fixed step per frame
        // however quickly the frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int quietFrames = 0;
        // Asks for three quiet frames in a row, because the frame that handles one answer may
        // start the next request or picture. Anything pending sets the count back to zero.
        while (quietFrames < 3) {
            if (std::chrono::steady_clock::now() > until) {
                return Fail("web requests or pictures still on their way after 10 s");
            }
            c.runner.RunFrames(1);
            if (Web::pending() == 0 && PicturesInFlight() == 0) {
                ++quietFrames;
            } else {
                quietFrames = 0;
                // Gives the requests some real time to progress instead of spending it on frames
                // that can't change anything yet.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return {};
    }});
    AddCommand("frames", {1, 1, [](Context& c) -> Outcome {
        int n = 0;
        if (!ParseInt(c.args[0], n) || n < 0 || n > kMaxFramesPerLine) {
            return Fail("bad frame count " + c.args[0] + " (0 to 1000000)");
        }
        c.runner.RunFrames(n);
        return {};
    }});
}

// The keyboard and the gamepad, as a player presses them.
void ScriptRunner::AddInputCommands() {
    AddCommand("key", {2, 2, [](Context& c) -> Outcome {
        auto key = KeyFromName(c.args[1]);
        if (!key) return Fail("unknown key " + c.args[1]);
        const std::string& how = c.args[0];
        // "down" and "up" set the state and run no frame, so a later wait or frames line is needed
        // for the game to act on it. A key stays down until the script releases it.
        if (how == "down") Input::SetKey(*key, true);
        else if (how == "up") Input::SetKey(*key, false);
        else if (how == "tap") {
            // One frame runs with the key down and one with it up, so press and release fall into
            // different frames. A tap thus moves the game on by two frames.
            Input::SetKey(*key, true);
            c.runner.RunFrames(1);
            Input::SetKey(*key, false);
            c.runner.RunFrames(1);
        } else {
            return Fail("key needs down, up or tap");
        }
        return {};
    }});
    // The gamepad as a player holds it: "pad tap A", "pad down DpadDown", "pad axis LeftY -1".
    AddCommand("pad", {2, 3, [](Context& c) -> Outcome {
        const std::string& how = c.args[0];
        // An axis takes three arguments and a button two. Parse allows both counts, so each branch
        // checks its own.
        if (how == "axis") {
            static const std::pair<const char*, GamepadAxis> axes[] = {
                {"LeftX", GamepadAxis::LeftX}, {"LeftY", GamepadAxis::LeftY}, {"RightX", GamepadAxis::RightX},
                {"RightY", GamepadAxis::RightY}, {"LeftTrigger", GamepadAxis::LeftTrigger},
                {"RightTrigger", GamepadAxis::RightTrigger}};
            double v = 0;
            if (c.args.size() != 3 || !ParseDouble(c.args[2], v) || v < -1 || v > 1) return Fail("pad axis needs NAME -1..1");
            for (const auto& [name, axis] : axes) {
                if (c.args[1] == name) {
                    Input::SetGamepadAxis(axis, static_cast<float>(v));
                    return {};
                }
            }
            return Fail("unknown pad axis " + c.args[1]);
        }
        static const std::pair<const char*, GamepadButton> buttons[] = {
            {"A", GamepadButton::A}, {"B", GamepadButton::B}, {"X", GamepadButton::X}, {"Y", GamepadButton::Y},
            {"Back", GamepadButton::Back}, {"Start", GamepadButton::Start}, {"LeftShoulder", GamepadButton::LeftShoulder},
            {"RightShoulder", GamepadButton::RightShoulder}, {"DpadUp", GamepadButton::DpadUp},
            {"DpadDown", GamepadButton::DpadDown}, {"DpadLeft", GamepadButton::DpadLeft},
            {"DpadRight", GamepadButton::DpadRight}};
        const GamepadButton* button = nullptr;
        for (const auto& [name, b] : buttons) {
            if (c.args[1] == name) button = &b;
        }
        // Reached for a name that is not in the table and also for a button line with one word too
        // many.
        if (!button || c.args.size() != 2) return Fail("unknown pad button " + c.args[1]);
        Input::SetGamepadCount(1);  // a scripted pad is a connected one
        if (how == "down") Input::SetGamepadButton(*button, true);
        else if (how == "up") Input::SetGamepadButton(*button, false);
        else if (how == "tap") {
            // Pressed for one frame and released for one, like a key tap, so this also costs two
            // frames.
            Input::SetGamepadButton(*button, true);
            c.runner.RunFrames(1);
            Input::SetGamepadButton(*button, false);
            c.runner.RunFrames(1);
        } else {
            return Fail("pad needs down, up, tap or axis");
        }
        return {};
    }});
}

// What the host sends, and stored values set directly.
void ScriptRunner::AddHostAndPrefCommands() {
    // The exact count is tested together with the first word, since Parse lets one to four
    // arguments through. "send" goes through HostBridge and works without a desktop host;
    // "video-done" needs one.
    AddCommand("host", {1, 4, [](Context& c) -> Outcome {
        if (c.args[0] == "video-done" && c.args.size() == 1) {
            if (!c.runner.host()) return Fail("no desktop host");
            c.runner.host()->FinishRewardedVideo();
            return {};
        }
        if (c.args[0] == "send" && c.args.size() == 4) {
            HostBridge::SendMessage(c.args[1], c.args[2], c.args[3]);
            return {};
        }
        return Fail("host needs video-done or send OBJECT METHOD ARG");
    }});
    // Writes straight to the store under the given type: "set pref int money 500". A value that
    // doesn't parse fails the line and leaves the store untouched.
    AddCommand("set", {4, 4, [](Context& c) -> Outcome {
        if (c.args[0] != "pref") return Fail("set needs pref");
        const std::string &type = c.args[1], &key = c.args[2], &value = c.args[3];
        if (type == "int") {
            int v = 0;
            if (!ParseInt(value, v)) return Fail("bad int " + value);
            Prefs::SetInt(key, v);
        } else if (type == "float") {
            double v = 0;
            // A double beyond the float range must be refused before the cast, whose result would
            // be undefined.
            if (!ParseDouble(value, v) || std::fabs(v) > FLT_MAX) return Fail("bad float " + value);
            Prefs::SetFloat(key, static_cast<float>(v));
        } else if (type == "string") {
            Prefs::SetString(key, value);
        } else {
            return Fail("type must be int, float or string");
        }
        return {};
    }});
}

// The checks: stored values, the scene, probes and the log.
void ScriptRunner::AddExpectCommands() {
    // Reads as TYPE KEY OP VALUE [TOLERANCE], for example "expect pref int money >= 100".
    AddCommand("expect pref", {4, 5, [](Context& c) -> Outcome {
        const std::string &type = c.args[0], &key = c.args[1];
        if (!IsOp(c.args[2])) return Fail("unknown comparison " + c.args[2]);
        // Checked before reading, because the getters below are given a default: a missing key
        // would otherwise pass for a stored 0 or empty text.
        if (!Prefs::HasKey(key)) return Fail("missing");
        std::string actual;
        // The type picks the getter, and the value then goes on as text. CompareAt turns it back
        // into a number where it can, so even a stored string "5.0" equals 5.
        if (type == "int") actual = ProbeText(Prefs::GetInt(key, 0));
        else if (type == "float") actual = ProbeText(Prefs::GetFloat(key, 0));
        else if (type == "string") actual = Prefs::GetString(key, "");
        else return Fail("type must be int, float or string");
        return CompareAt(actual, c.args, 2);
    }});
    AddCommand("expect missing pref", {1, 1, [](Context& c) -> Outcome {
        if (Prefs::HasKey(c.args[0])) return Fail("present");
        return {};
    }});
    AddCommand("expect scene", {1, 1, [](Context& c) -> Outcome {
        const std::string& actual = SceneManager::activeSceneName();
        if (actual != c.args[0]) return Fail("actual " + (actual.empty() ? std::string("(none)") : actual));
        return {};
    }});
    AddCommand("expect value", {3, 4, [](Context& c) -> Outcome {
        if (!IsOp(c.args[1])) return Fail("unknown comparison " + c.args[1]);
        // Separates a misspelt probe name from a probe that exists but has nothing to read at the
        // moment, such as a car reading in a scene without a car.
        if (!Probes::Exists(c.args[0])) return Fail("no probe named " + c.args[0]);
        auto v = Probes::Read(c.args[0]);
        if (!v) return Fail("nothing to read (no such component in the scene)");
        return CompareAt(*v, c.args, 1);
    }});
    // Searches the lines captured since Run cleared them, so it can match something logged well
    // before this line of the script.
    AddCommand("expect log", {1, 1, [](Context& c) -> Outcome {
        if (!Log::CapturedContains(c.args[0])) return Fail("no such log line");
        return {};
    }});
    // Covers the log up to this moment. A line that appears later does not fail it, so it belongs
    // after the frames it is meant to watch.
    AddCommand("expect no log", {1, 1, [](Context& c) -> Outcome {
        if (Log::CapturedContains(c.args[0])) return Fail("the log has it");
        return {};
    }});
}

}  // namespace vd
