#pragma once
#include <atomic>
// Sound data in memory: 16-bit PCM, mono or stereo, interleaved. Clips are shared and never
// change after they are made, so a playing sound can hold on to its clip safely.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class AudioClip {
public:
    std::string name;
    int channels = 0;    // 1 or 2 in a clip that holds sound
    int sampleRate = 0;  // frames per second
    std::vector<std::int16_t> samples;  // frames x channels, interleaved
    std::uint64_t id = NextId();        // identity for the device's buffer cache

    int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
    bool empty() const { return frameCount() == 0 || sampleRate <= 0; }

    // Bad input never throws: it is logged and gives an empty clip (which plays as nothing).
    static std::shared_ptr<const AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
    static std::shared_ptr<const AudioClip> FromOgg(std::span<const std::uint8_t> bytes, std::string name);
    // A .wav or .ogg file, told apart by its first bytes.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    // Sounds the program makes itself rather than reads from a file, each registered by name
    // with the function that makes it (a later registration of a name replaces the earlier).
    // Builtin makes a clip once, on first use, and is safe to call from any thread; an unknown
    // name is logged and gives an empty clip.
    using Maker = std::function<std::unique_ptr<AudioClip>()>;
    static void RegisterBuiltin(std::string name, Maker make);
    static std::shared_ptr<const AudioClip> Builtin(std::string_view name);
    static std::vector<std::string> BuiltinNames();
    // Makes every registered sound on a thread of its own (Audio::Init), so the first frame
    // does not wait for them; Builtin then waits only for a sound not made yet.
    static void PreloadBuiltins();

private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
};

}  // namespace vd
