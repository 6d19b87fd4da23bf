#include "platform/log/log.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>

namespace vd {
namespace {

constexpr std::size_t kCaptureLimit = 100000;

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    std::deque<std::string> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* name = LevelName(level);
    // fwrite, not %s: the message is written whole, whatever bytes it holds.
    if (s.echo) {
        std::fprintf(stderr, "[%s] ", name);
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        std::fprintf(s.file, "%lld.%03lld [%s] ", static_cast<long long>(ms / 1000),
                     static_cast<long long>(ms % 1000), name);
        std::fwrite(message.data(), 1, message.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    s.captured.emplace_back(message);
    if (s.captured.size() > kCaptureLimit) s.captured.pop_front();
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "ab");
    if (!s.file) {
        std::fprintf(stderr, "[warning] cannot open log file %s; logging to stderr only\n", path.c_str());
        return false;
    }
    return true;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<std::string> Log::Captured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.captured.begin(), s.captured.end()};
}

bool Log::CapturedContains(std::string_view substring) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const std::string& line : s.captured) {
        if (line.find(substring) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearCaptured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

}  // namespace vd
