/*
 * Picks the folder for the game's own files, trying the override, SDL's per-user path, HOME and
 * then the current folder. DataFolder only returns its choice; PersistentDataPath reports what
 * SetPersistentDataPath was given. Both keep a trailing slash, because callers append file names
 * directly.
 */
#include "platform/store/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/app_identity.h"
#include "platform/log/log.h"

namespace vd {
namespace {

bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists sets no error, so it counts as success.
    if (ec) Log::Error("data folder: cannot create " + folder + " (" + ec.message() + ")");
    return !ec;
}

std::string WithSlash(std::string folder) {
    // Needs a non-empty folder, since back() on an empty string is undefined.
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string DataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        // Returned even when it cannot be made: the user asked for this folder, and the store
        // will say why it cannot be written instead of quietly saving somewhere else.
        MakeFolder(overrideDir);
        return WithSlash(overrideDir);
    }
    const AppIdentity& id = AppIdentity::Get();
    if (char* pref = SDL_GetPrefPath(id.organisation.c_str(), id.application.c_str())) {
        std::string folder = WithSlash(pref);
        SDL_free(pref);
        return folder;
    }
    // Copied at once, as later SDL calls may overwrite the message.
    std::string sdlError = SDL_GetError();
    // An empty HOME is skipped like an unset one; it would give "/.local/share" at the file
    // system's root.
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string folder = std::string(home) + "/.local/share/" + id.organisation + "/" + id.application + "/";
        if (MakeFolder(folder)) {
            Log::Warning("data folder: SDL has none (" + sdlError + "); using " + folder);
            return folder;
        }
    }
    Log::Warning("data folder: no per-user folder (" + sdlError + "); using the current folder");
    return "./";
}

// Without the slash, "/tmp/x" would become "/tmp/xsettings.db".
std::string SettingsPath(const std::string& folder) { return folder + "settings.db"; }

namespace {
std::string& ChosenFolder() {
    static std::string folder = "./";
    return folder;
}
}  // namespace

const std::string& PersistentDataPath() { return ChosenFolder(); }
void SetPersistentDataPath(std::string folder) {
    // The empty test guards back(); an empty folder then resets the choice to "./".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    ChosenFolder() = folder.empty() ? "./" : std::move(folder);
}

}  // namespace vd
