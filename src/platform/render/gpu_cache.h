#pragma once
// Bookkeeping for GPU copies of CPU data (images, meshes): a copy is refilled when first used and
// after its source's version moves on, and let go once unused for a while, so pictures that
// came and went (promotion images, old plates) do not pile up in video memory.
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace vd {

template <class Gpu>
class GpuCache {
public:
    struct Entry {
        Gpu gpu{};
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
        bool filled = false;
    };

    // The entry for id, marked used in frame; stale when its GPU side must be (re)filled. The
    // caller fills it and then calls MarkFilled.
    Entry& Use(std::uint64_t id, std::uint64_t version, std::int64_t frame, bool& stale) {
        Entry& e = entries_[id];
        stale = !e.filled || e.version != version;
        e.lastUsed = frame;
        return e;
    }
    static void MarkFilled(Entry& e, std::uint64_t version) {
        e.filled = true;
        e.version = version;
    }
    Entry* Find(std::uint64_t id) {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Releases (release(gpu)) and forgets the entries not used in the last maxAge frames.
    template <class Release>
    void Sweep(std::int64_t frame, std::int64_t maxAge, Release release) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame - it->second.lastUsed > maxAge) {
                if (it->second.filled) release(it->second.gpu);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Release>
    void Clear(Release release) {
        for (auto& [id, e] : entries_) {
            if (e.filled) release(e.gpu);
        }
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace vd
