/*
 * Writes each message as one line to stderr and an optional file, and keeps recent ones in memory
 * for searching. Info, Warning and Error all go through Write, which holds the mutex of the one
 * shared LogState throughout, so lines from several threads do not mix. OpenForAppend and
 * RotateIfFull use that state without locking, so their caller must hold the mutex. It is not
 * recursive: code holding it must not log through Log.
 */
#include "platform/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string path;
    long long fileBytes = 0;
    bool rotates = false;  // only a regular file: never rename /dev/null or a pipe
    bool echo = true;
    std::deque<std::string> captured;
};

// Appends, never through a link someone planted at the log's name.
std::FILE* OpenForAppend(LogState& s) {
    int fd = open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "ab");
    if (!f) {
        // fdopen takes over the descriptor only on success, so after a failure it is closed here.
        close(fd);
        return nullptr;
    }
    struct stat st;
    s.rotates = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Starts from the present size, so text from earlier runs counts towards the limit.
    s.fileBytes = s.rotates ? st.st_size : 0;
    return f;
}

// The previous file is kept as ".1" so the lines just before a rotation are never lost.
void RotateIfFull(LogState& s) {
    if (!s.rotates || s.fileBytes < Log::kFileLimit) return;
    std::fclose(s.file);
    // Replaces an older ".1", so one earlier file is kept at most.
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    // Can leave s.file null, which is why Write and OpenFile test it.
    s.file = OpenForAppend(s);
}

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
    const std::string line = Log::EscapeControls(message);
    if (s.echo) {
        std::fprintf(stderr, "[%s] ", name);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        using namespace std::chrono;
        // Written as seconds with three decimals: 1234005 ms becomes 1234.005.
        auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        int head = std::fprintf(s.file, "%lld.%03lld [%s] ", static_cast<long long>(ms / 1000),
                                static_cast<long long>(ms % 1000), name);
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed line by line, so a crash of the program does not lose lines still in the buffer.
        std::fflush(s.file);
        s.fileBytes += (head > 0 ? head : 0) + static_cast<long long>(line.size()) + 1;
        // Tested after the write, so a line is not split between two files, though the file may
        // pass the limit by part of a line.
        RotateIfFull(s);
    }
    // Stored without escapes, so searches match the message as it was passed in.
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
    s.path = path;
    if (path.empty()) return true;
    s.file = OpenForAppend(s);
    // A file already full from an earlier run is rotated before its first new line.
    if (s.file) RotateIfFull(s);
    if (!s.file) {
        // Goes straight to stderr, because Log::Warning would lock the mutex already held here.
        std::fprintf(stderr, "[warning] cannot open log file %s; logging to stderr only\n", path.c_str());
        return false;
    }
    return true;
}

std::string Log::EscapeControls(std::string_view message) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (char ch : message) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole.
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // High half first: 0x1b splits into 1 and 11, giving the digits 1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<std::string> Log::Captured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A copy made under the lock, so the caller can read it while other threads log.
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
