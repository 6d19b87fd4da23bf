#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class World;

// Builds a scene's objects into the world (components get Awake after the builder returns).
using SceneBuilder = std::function<void(World&)>;

// The scenes the game can load, by name and, for most, by build index. A scene is loaded at the
// start of the frame after the request; the old scene's objects go first, survivors stay.
class SceneManager {
public:
    static constexpr int kNoBuildIndex = -1;

    static void Register(std::string name, int buildIndex, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static bool IsRegistered(int buildIndex);
    static void ClearRegistry();

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static bool loadPending();

    static const std::string& activeSceneName();
    static int activeSceneBuildIndex();

    // Engine side: performs the pending load, if any. Returns true when a scene was built.
    static bool ApplyPendingLoad(World& world);
    static void Reset();  // forget the active scene and any pending load (tests)

private:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct Request {
        std::string name;
        int buildIndex;
        std::int64_t frame;  // the frame that asked; the load happens in a later one
    };
    static const Entry* FindEntry(const Request& r);
    static std::vector<Entry>& Registry();
    static inline std::optional<Request> pending_;
    static inline std::string activeName_;
    static inline int activeIndex_ = kNoBuildIndex;
};

}  // namespace vd
