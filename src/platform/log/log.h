#pragma once
// The platform log: every line goes to stderr and to the log file, byte for byte as given
// (the advert labels are Chinese, so nothing here may touch the text's encoding).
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

    // Appends to this file from now on (created if missing). An empty path closes the file.
    // Returns false, and keeps logging to stderr only, when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void SetEchoToStderr(bool echo);

    // Messages written since the last ClearCaptured, in order. The script runner's
    // `expect log` reads these; the capture is bounded so a long session cannot grow it forever.
    static std::vector<std::string> Captured();
    static bool CapturedContains(std::string_view substring);
    static void ClearCaptured();
};

}  // namespace vd
