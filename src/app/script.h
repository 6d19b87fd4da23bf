#pragma once
// The scenario script language: one command a line, run against the real program through its
// real input path. Parsing checks every line before anything runs; a script that cannot be
// parsed exits 2, one whose expectations all held exits 0, otherwise 1.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Engine;
class DesktopHost;

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // quotes removed
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    int errorLine = 0;   // 0: parsed
    std::string error;
};

// Splits a line into words; "quoted words" may hold spaces and UTF-8, \" and \\ escape.
// A # outside quotes starts a comment. Returns false for an unterminated quote.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& words);

class ScriptRunner {
public:
    struct Outcome {
        bool ok = true;
        std::string detail;  // the actual value, or why the command could not run
    };
    struct Context {
        ScriptRunner& runner;
        const std::vector<std::string>& args;  // the words after the command's name
    };
    using Handler = std::function<Outcome(Context&)>;
    struct Command {
        int minArgs;
        int maxArgs;
        Handler run;
    };

    ScriptRunner(Engine& engine, double frameDt, DesktopHost* host);

    // name: the verb, or "expect <what>" / "expect no log" for expectations.
    void AddCommand(std::string name, Command command);
    ParsedScript Parse(std::string_view text) const;
    int Run(const ParsedScript& script);  // the exit code
    int RunFile(const std::string& path);

    void RunFrames(long n);
    void RunSeconds(double seconds);
    Engine& engine() { return engine_; }
    double frameDt() const { return dt_; }
    DesktopHost* host() { return host_; }

private:
    void AddCoreCommands();
    void AddClockCommands();
    void AddInputCommands();
    void AddHostAndPrefCommands();
    void AddExpectCommands();
    const Command* Lookup(const std::vector<std::string>& words, std::size_t& argStart) const;

    Engine& engine_;
    double dt_;
    DesktopHost* host_;
    std::map<std::string, Command, std::less<>> commands_;
};

// Compares an actual value with an expected one under OP (== != < <= > >= ~=). Numbers compare as
// numbers when both sides read as numbers; otherwise only == and != apply, as text.
bool CompareValues(std::string_view actual, std::string_view op, std::string_view expected,
                   double tolerance, std::string* error);

}  // namespace vd
