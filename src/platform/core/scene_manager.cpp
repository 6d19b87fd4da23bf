/*
 * Keeps a table of scene builders and swaps scenes on request. LoadScene only records a request,
 * and a newer one replaces it; ApplyPendingLoad carries it out in a later frame, so the old scene
 * is not torn down under the code that asked. The table, the pending request and the active scene
 * are static, shared by every World.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace vd {

std::vector<SceneManager::Entry>& SceneManager::Registry() {
    static std::vector<Entry> registry;
    return registry;
}

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    auto& reg = Registry();
    for (Entry& e : reg) {
        // A name is unique in the table: registering it again replaces the index and builder in
        // place.
        if (e.name == name) {
            e = {std::move(name), buildIndex, std::move(builder)};
            return;
        }
    }
    reg.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) {
    for (const Entry& e : Registry()) {
        if (e.name == name) return true;
    }
    return false;
}

bool SceneManager::IsRegistered(int buildIndex) {
    for (const Entry& e : Registry()) {
        if (buildIndex >= 0 && e.buildIndex == buildIndex) return true;
    }
    return false;
}

void SceneManager::ClearRegistry() { Registry().clear(); }

void SceneManager::LoadScene(int buildIndex) { pending_ = Request{"", buildIndex, Time::frameCount()}; }
void SceneManager::LoadScene(std::string_view name) {
    pending_ = Request{std::string(name), kNoBuildIndex, Time::frameCount()};
}
bool SceneManager::loadPending() { return pending_.has_value(); }

const std::string& SceneManager::activeSceneName() { return activeName_; }
int SceneManager::activeSceneBuildIndex() { return activeIndex_; }

const SceneManager::Entry* SceneManager::FindEntry(const Request& r) {
    for (const Entry& e : Registry()) {
        // An empty name marks a request by index; a negative index matches nothing, so scenes
        // registered without an index are reachable by name only.
        if (r.name.empty() ? (r.buildIndex >= 0 && e.buildIndex == r.buildIndex) : e.name == r.name) return &e;
    }
    return nullptr;
}

bool SceneManager::ApplyPendingLoad(World& world) {
    // A request made in frame 12 is first honoured when the count reaches 13.
    if (!pending_ || pending_->frame >= Time::frameCount()) return false;
    Request r = std::move(*pending_);
    // Cleared before any hook or builder runs, so a LoadScene call made by one of them stays
    // pending for a later frame.
    pending_.reset();
    const Entry* e = FindEntry(r);
    if (!e || !e->builder) {
        std::string what = r.name.empty() ? "build index " + std::to_string(r.buildIndex) : "'" + r.name + "'";
        Log::Error("Scene " + what + " cannot be loaded: it is not in this build; staying in '" + activeName_ + "'");
        return false;
    }
    SceneBuilder builder = e->builder;  // the builder may register scenes itself
    world.ClearScene();
    // Set after the old scene's closing hooks and before the builder, which therefore already sees
    // the new scene as active.
    activeName_ = e->name;
    activeIndex_ = e->buildIndex;
    builder(world);
    world.FlushCreated();
    return true;
}

void SceneManager::Reset() {
    pending_.reset();
    activeName_.clear();
    activeIndex_ = kNoBuildIndex;
}

}  // namespace vd
