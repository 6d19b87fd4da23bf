/*
 * Times a settings store three ways: cached reads, single writes to a file, and opening a file
 * that is already filled. Keys and Fill give each benchmark the same 200 integers. Where a file is
 * needed, the ScratchFolder is declared before the store, so the store is destroyed before its
 * folder is removed.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"

using namespace vd;

namespace {

constexpr int kKeys = 200;  // about what a full game's settings come to

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("garage.car" + std::to_string(i) + ".unlocked");
    return keys;
}

// Needs at least kKeys entries in keys, since the loop runs to the constant and not to the
// vector's size.
void Fill(SettingsStore& store, const std::vector<std::string>& keys) {
    for (int i = 0; i < kKeys; ++i) store.SetInt(keys[i], i);
}

// A scratch folder beside the tests' ones, gone when the benchmark ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp replaces the X's in name itself; if it fails, path_ stays empty and File()
        // returns an empty path.
        if (mkdtemp(name.data())) path_ = name;
        Log::SetEchoToStderr(false);  // every open logs a line
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        Log::SetEchoToStderr(true);
    }
    std::string File() const { return path_.empty() ? "" : path_ + "/settings.db"; }

private:
    std::string path_;
};

}  // namespace

static void BM_StoreCachedRead(benchmark::State& state) {
    SettingsStore store("");
    const std::vector<std::string> keys = Keys();
    Fill(store, keys);
    // The views borrow the strings in keys, which must stay alive and unchanged during the loop.
    std::vector<std::string_view> views(keys.begin(), keys.end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(views[i], -1));
        i = (i + 1) % views.size();
    }
}
BENCHMARK(BM_StoreCachedRead);

static void BM_StoreDurableWrite(benchmark::State& state) {
    ScratchFolder dir;
    SettingsStore store(dir.File());
    if (!store.persistent()) {
        state.SkipWithError("no file-backed store");
        return;
    }
    Fill(store, Keys());
    int value = 0;
    for (auto _ : state) {
        store.SetInt("audio.music", value);
        // Alternates 0, 1, 0, so each write changes the stored value.
        value ^= 1;
    }
}
BENCHMARK(BM_StoreDurableWrite);

static void BM_StoreOpen(benchmark::State& state) {
    ScratchFolder dir;
    {
        SettingsStore store(dir.File());
        Fill(store, Keys());
    }
    // Each pass also times the store's destruction, not just its opening.
    for (auto _ : state) {
        SettingsStore store(dir.File());
        benchmark::DoNotOptimize(store.persistent());
    }
}
BENCHMARK(BM_StoreOpen);
