// Ogg Vorbis through stb_vorbis, whose implementation is compiled here and nowhere else.
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace vd {

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::span<const std::uint8_t> bytes, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    if (bytes.size() > 0x7fffffff) {
        Log::Warning("audio: " + clip->name + ": Ogg file too large; it plays as silence");
        return clip;
    }
    int channels = 0, rate = 0;
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames <= 0 || !out || channels < 1 || rate <= 0) {
        std::free(out);
        Log::Warning("audio: " + clip->name + ": not a readable Ogg Vorbis file; it plays as silence");
        return clip;
    }
    clip->sampleRate = rate;
    clip->channels = channels >= 2 ? 2 : 1;
    clip->samples.resize(static_cast<std::size_t>(frames) * clip->channels);
    // More than two channels: keep front left and right. In Vorbis order front right is the
    // second channel of a quad file and the third of every other layout (centre sits between).
    const int right = (channels == 2 || channels == 4) ? 1 : 2;
    for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
        const short* frame = out + f * channels;
        if (clip->channels == 1) {
            clip->samples[f] = frame[0];
        } else {
            clip->samples[2 * f] = frame[0];
            clip->samples[2 * f + 1] = frame[right];
        }
    }
    std::free(out);
    return clip;
}

}  // namespace vd
