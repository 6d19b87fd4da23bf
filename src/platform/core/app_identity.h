#pragma once
// The names the platform gives the program it runs: the window's title, the per-user data
// folder, where an installed copy keeps its resources, the user agent of its web requests. The
// program names itself once at start, before the first of those is used.
#include <string>

namespace vd {

struct AppIdentity {
    std::string title = "Game";            // the window's title
    std::string organisation = "Games";    // the per-user data folder's parent folder
    std::string application = "Game";      // ... and the program's own folder in it
    std::string installName = "game";      // an installed copy's resources: share/<this>/resources
    std::string userAgent = "Game";        // sent with every web request

    static void Set(AppIdentity identity);
    static const AppIdentity& Get();
};

}  // namespace vd
