#pragma once
// The platform log: every line goes to stderr and to the log file as given, except that control
// characters are written as escapes, so no message (a host's, a file's) can forge a line of its
// own. Other bytes are untouched: the advert labels are Chinese. The file is rotated to ".1"
// when it reaches kFileLimit.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static constexpr long long kFileLimit = 8 * 1024 * 1024;

    // Appends to this file from now on (created if missing). An empty path closes the file.
    // Returns false, and keeps logging to stderr only, when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void SetEchoToStderr(bool echo);
    // "\n", "\r", "\t" and "\xHH" for the other control bytes.
    static std::string EscapeControls(std::string_view message);

    // Messages written since the last ClearCaptured, in order. The script runner's
    // `expect log` reads these; the capture is bounded so a long session cannot grow it forever.
    static std::vector<std::string> Captured();
    static bool CapturedContains(std::string_view substring);
    static void ClearCaptured();
};

}  // namespace vd
