#include "platform/store/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vd {
namespace {

bool Fail(std::string* error, const std::string& path, int code) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(code);
    return false;
}

// Opens a file that did not exist a moment ago next to `path`; `temp` gets its name.
int OpenNewTemp(const std::string& path, std::string& temp) {
    static std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx.part", static_cast<unsigned long long>(names()));
        temp = path + suffix;
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* error) {
    std::string temp;
    int fd = OpenNewTemp(path, temp);
    if (fd < 0) return Fail(error, path, errno);
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    int code = done == size ? 0 : (errno ? errno : EIO);
    // Flushed before the rename, so the name never points at a file whose bytes are still missing.
    if (!code && fsync(fd) != 0) code = errno;
    if (close(fd) != 0 && !code) code = errno;
    // rename() replaces whatever is at the name, a link included, without following it.
    if (!code && std::rename(temp.c_str(), path.c_str()) != 0) code = errno;
    if (code) {
        unlink(temp.c_str());
        return Fail(error, path, code);
    }
    return true;
}

}  // namespace vd
