#include "platform/store/save_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/log/log.h"

namespace vd {
namespace {

constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

// Opens an existing plain file without following a link and without waiting on a FIFO.
int OpenPlain(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

// The main file's header as it is on disk: a checkpoint is the only thing that changes it.
std::string HeaderDigest(const std::string& dbPath) {
    int fd = OpenPlain(dbPath, O_RDONLY);
    if (fd < 0) return "none";
    unsigned char header[100] = {};
    ssize_t n = pread(fd, header, sizeof header, 0);
    close(fd);
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (ssize_t i = 0; i < n; ++i) h = (h ^ header[i]) * 1099511628211ull;
    char text[32];
    std::snprintf(text, sizeof text, "%zd-%016llx", n, static_cast<unsigned long long>(h));
    return text;
}

bool NonEmptyFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

std::string RefusedSaveName(const std::string& dbPath) {
    for (const char* suffix : kCompanions) {
        const std::string name = dbPath + suffix;
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) continue;  // missing is fine; anything else SQLite reports
        if (!S_ISREG(st.st_mode)) return name + " is " + KindOf(st.st_mode) + ", not a file";
    }
    // The name may have been swapped since the look: check what an open actually reaches.
    int fd = OpenPlain(dbPath, O_RDONLY);
    if (fd >= 0) close(fd);
    else if (errno == ELOOP || errno == EINVAL) return dbPath + " is not a plain file";
    return {};
}

void RepairLeftovers(const std::string& dbPath) {
    if (access(dbPath.c_str(), W_OK) != 0) return;
    // The -shm only indexes the -wal and is rebuilt from it; with the writer lock held nobody
    // else has it open, so a read-only one is simply dropped.
    const std::string shm = dbPath + "-shm";
    if (access(shm.c_str(), F_OK) == 0 && access(shm.c_str(), W_OK) != 0 && unlink(shm.c_str()) == 0) {
        Log::Info("settings: removed a read-only " + shm + " left by an earlier run");
    }
    // The -wal may hold the latest commits: it is made writable again, never removed.
    const std::string wal = dbPath + "-wal";
    if (access(wal.c_str(), F_OK) == 0 && access(wal.c_str(), W_OK) != 0) {
        int fd = OpenPlain(wal, O_RDONLY);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && fchmod(fd, st.st_mode | S_IWUSR) == 0) {
            Log::Info("settings: made the read-only " + wal + " left by an earlier run writable again");
        }
        if (fd >= 0) close(fd);
    }
}

WriterLock::WriterLock(const std::string& dbPath) : dbPath_(dbPath) {
    const std::string name = dbPath + "-lock";
    fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st;
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::Elsewhere : State::Unavailable;
    close(fd_);
    fd_ = -1;
}

WriterLock::~WriterLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

std::string WriterLock::Read() const {
    char text[64] = {};
    ssize_t n = pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string note(text, static_cast<std::size_t>(n));
    if (std::size_t end = note.find('\n'); end != std::string::npos) note.resize(end);
    return note;
}

void WriterLock::Write(const std::string& note) {
    if (state_ != State::Held) return;
    const std::string line = note + "\n";
    // Written before the step it describes and flushed, so it is never behind the -wal it vouches for.
    if (pwrite(fd_, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size())) {
        if (ftruncate(fd_, static_cast<off_t>(line.size())) == 0) fdatasync(fd_);
    }
}

void WriterLock::NoteOpen() { Write("open " + HeaderDigest(dbPath_)); }
void WriterLock::NoteCheckpointing() { Write("checkpointing"); }
void WriterLock::NoteClosed() { Write("closed"); }

bool WriterLock::SetAsideForeignWal(std::string& message) {
    if (state_ != State::Held) return true;
    const std::string wal = dbPath_ + "-wal";
    if (!NonEmptyFile(wal)) return true;
    const std::string note = Read();
    if (note.empty() || note == "checkpointing" || note == "open " + HeaderDigest(dbPath_)) return true;
    const std::string stem = wal + ".foreign-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 1000; ++n) {
        std::string target = n ? stem + "-" + std::to_string(n) : stem;
        if (renameat2(AT_FDCWD, wal.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ||
            (errno != EEXIST && link(wal.c_str(), target.c_str()) == 0 && unlink(wal.c_str()) == 0)) {
            // Its index would point SQLite into a -wal that is gone.
            unlink((dbPath_ + "-shm").c_str());
            message = wal + " was not left by this game's writer (" +
                      (note == "closed" ? "the save was closed cleanly" : "the save changed since") + "); moved it to " +
                      target + " instead of replaying it";
            return true;
        }
        if (errno != EEXIST) break;
    }
    message = wal + " was not left by this game's writer and cannot be moved aside (" + std::strerror(errno) + ")";
    return false;
}

}  // namespace vd
