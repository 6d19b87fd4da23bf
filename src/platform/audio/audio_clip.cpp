#include "platform/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/log/log.h"

namespace vd {
namespace {

// Files bigger than this are not sound effects or music this game would ship; refusing them
// keeps a corrupt size field from asking for gigabytes.
constexpr std::size_t kMaxFileBytes = 256u << 20;

std::uint32_t ReadU32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<const AudioClip> Empty(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    return clip;
}

std::shared_ptr<const AudioClip> Reject(std::string name, std::string_view why) {
    Log::Warning("audio: " + name + ": " + std::string(why) + "; it plays as silence");
    return Empty(std::move(name));
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
    const std::uint8_t* d = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        return Reject(std::move(name), "not a RIFF WAVE file");
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataBytes = 0;
    // Every chunk is checked against what is left of the file before it is read, so no size
    // field can send the reader past the end.
    std::size_t pos = 12;
    while (size - pos >= 8) {
        const std::uint8_t* chunk = d + pos;
        const std::uint64_t chunkSize = ReadU32(chunk + 4);
        if (chunkSize > size - pos - 8) return Reject(std::move(name), "a chunk runs past the end of the file");
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return Reject(std::move(name), "format chunk too short");
            int format = ReadU16(body);
            // WAVE_FORMAT_EXTENSIBLE carries the real format code at the start of its GUID.
            if (format == 0xFFFE && chunkSize >= 40) format = ReadU16(body + 24);
            if (format != 1) return Reject(std::move(name), "only PCM WAV is supported");
            channels = ReadU16(body + 2);
            rate = static_cast<int>(std::min<std::uint32_t>(ReadU32(body + 4), 0x7fffffff));
            const int blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            if (channels != 1 && channels != 2) return Reject(std::move(name), "only mono and stereo are supported");
            if (bits != 8 && bits != 16) return Reject(std::move(name), "only 8- and 16-bit samples are supported");
            if (rate < 1000 || rate > 384000) return Reject(std::move(name), "sample rate out of range");
            if (blockAlign != channels * bits / 8) return Reject(std::move(name), "block size does not match the format");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = body;
            dataBytes = static_cast<std::size_t>(chunkSize);
        }
        pos += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1);  // chunks are word aligned
        if (pos > size) break;
    }
    if (!haveFormat) return Reject(std::move(name), "no format chunk");
    if (!data) return Reject(std::move(name), "no data chunk");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->sampleRate = rate;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
    const std::size_t count = dataBytes / frameBytes * channels;  // a trailing partial frame is dropped
    clip->samples.resize(count);
    if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    } else {
        for (std::size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    }
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Reject(path, "cannot open the file");
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxFileBytes) return Reject(path, "file too large");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return Reject(path, "cannot read the file");
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return FromWav(bytes, path);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return FromOgg(bytes, path);
    return Reject(path, "unknown sound format");
}

namespace {
using ClipPromise = std::promise<std::shared_ptr<const AudioClip>>;
using ClipFuture = std::shared_future<std::shared_ptr<const AudioClip>>;

struct BuiltinEntry {
    AudioClip::Maker make;
    ClipFuture clip;  // valid once someone has begun making it; null when the maker failed
};
// Never destroyed, so a clip handed out lives as long as the process.
struct BuiltinTable {
    std::mutex mutex;
    std::map<std::string, BuiltinEntry, std::less<>> entries;
};
BuiltinTable& Builtins() {
    static auto* table = new BuiltinTable();
    return *table;
}

// The preloading thread, joined when the program ends so it never outlives what it uses.
struct Preloader {
    std::thread thread;
    ~Preloader() {
        if (thread.joinable()) thread.join();
    }
};
Preloader& ThePreloader() {
    static Preloader p;
    return p;
}

std::shared_ptr<const AudioClip> Make(const AudioClip::Maker& make) {
    std::unique_ptr<AudioClip> made = make();
    return std::shared_ptr<const AudioClip>(std::move(made));
}

void PreloadAll();
}  // namespace

void AudioClip::RegisterBuiltin(std::string name, Maker make) {
    BuiltinTable& t = Builtins();
    std::lock_guard lock(t.mutex);
    t.entries[std::move(name)] = BuiltinEntry{std::move(make), {}};
}

std::vector<std::string> AudioClip::BuiltinNames() {
    BuiltinTable& t = Builtins();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : t.entries) names.push_back(name);
    return names;
}

std::shared_ptr<const AudioClip> AudioClip::Builtin(std::string_view name) {
    BuiltinTable& t = Builtins();
    std::optional<ClipPromise> mine;
    Maker make;
    ClipFuture clip;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(name);
        if (it == t.entries.end() || !it->second.make) return Reject(std::string(name), "no built-in sound of that name");
        BuiltinEntry& entry = it->second;
        if (!entry.clip.valid()) {
            mine.emplace();
            entry.clip = mine->get_future().share();
            make = entry.make;
        }
        clip = entry.clip;
    }
    // Made here when nobody was making it yet; otherwise this waits for whoever is.
    if (mine) mine->set_value(Make(make));
    std::shared_ptr<const AudioClip> made = clip.get();
    if (!made) return Reject(std::string(name), "its maker gave no sound");
    return made;
}

void AudioClip::PreloadBuiltins() {
    Preloader& p = ThePreloader();
    if (p.thread.joinable()) return;
    // One sound is claimed at a time, so a Builtin call for a sound not begun yet makes it at
    // once on its own thread instead of waiting behind the others (the menu's music is long).
    // Without threads (the browser build) each sound is simply made when first played.
    try {
        p.thread = std::thread(PreloadAll);
    } catch (const std::system_error& e) {
        Log::Info(std::string("Sounds are made when first played: ") + e.what());
    }
}

namespace {
void PreloadAll() {
    for (;;) {
        AudioClip::Maker make;
        std::optional<ClipPromise> promise;
        {
            BuiltinTable& t = Builtins();
            std::lock_guard lock(t.mutex);
            for (auto& [name, entry] : t.entries) {
                if (entry.clip.valid() || !entry.make) continue;
                promise.emplace();
                entry.clip = promise->get_future().share();
                make = entry.make;
                break;
            }
        }
        if (!promise) return;
        promise->set_value(Make(make));
    }
}
}  // namespace

}  // namespace vd
