/*
 * Turns a resource path into the text of a regular file under one process-wide root. The root is
 * worked out on first use and kept in a static that Load, SetRoot and root() share, so SetRoot
 * affects only later loads. Load filters the path, then returns the first match it can open.
 */
#include "platform/resources/text_resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/app_identity.h"
#include "platform/log/log.h"

namespace vd {
namespace {

std::string& Root() {
    static std::string root = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            // A build runs beside its resources; an installed game keeps them in the data
            // folder of the prefix it was installed to (bin/ and share/ side by side).
            for (auto candidate : {exe.parent_path() / "resources",
                                   exe.parent_path().parent_path() / "share" / AppIdentity::Get().installName / "resources"}) {
                if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
            }
        }
#ifdef VELMORA_SOURCE_RESOURCES
        return std::string(VELMORA_SOURCE_RESOURCES);
#else
        return std::string("resources");
#endif
    }();
    return root;
}

bool Safe(std::string_view path) {
    // A leading slash must go: joining an absolute path with / discards the root on its left.
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p{std::string(path)};
    // Whole components are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void TextResources::SetRoot(std::string root) { Root() = std::move(root); }
const std::string& TextResources::root() { return Root(); }

std::optional<std::string> TextResources::Load(std::string_view path) {
    if (!Safe(path)) return std::nullopt;
    // Order decides between twins: for "levels/07", 07.csv hides 07.json.
    for (const char* ext : {"", ".csv", ".json", ".txt"}) {
        std::filesystem::path full = std::filesystem::path(Root()) / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) continue;
        // On error file_size returns the largest uintmax_t, so an unreadable size is refused here
        // too, ending the search.
        if (std::filesystem::file_size(full, ec) > kMaxBytes) {
            Log::Error("Resource " + full.string() + " is larger than 4 MiB; not read");
            return std::nullopt;
        }
        std::ifstream in(full, std::ios::binary);
        if (!in) continue;
        std::stringstream ss;
        // An empty file yields an empty string, not nullopt.
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace vd
