#pragma once
// Pictures that come from outside the game (a download, a cache file a download wrote): JPEG
// and PNG only, decoded by libjpeg-turbo and libpng, which are made for untrusted input. The
// size is read from the header first, so a small file that claims a huge picture is refused
// before a byte of it is decoded. The game's own pictures keep their own loader.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/image.h"

namespace vd {

enum class PictureFormat { None, Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::None;
    int width = 0;
    int height = 0;
};

// The format and size a PNG's IHDR or a JPEG's frame header gives; format None for anything else.
PictureHeader ReadPictureHeader(const std::uint8_t* data, std::size_t size);

// Decodes into RGBA8 when the header says at most maxSide pixels a side. False with the reason
// otherwise; out is left empty then.
bool DecodeOutsidePicture(const std::uint8_t* data, std::size_t size, int maxSide, Image& out,
                          std::string* error = nullptr);

// A decode on a thread of its own, so no frame waits for it. The main thread polls done(); the
// rest is written before done turns true and only read after.
struct PictureJob {
    std::atomic<bool> finished{false};
    bool ok = false;
    Image image;
    std::string error;       // why it failed
    std::string cacheError;  // why the cache copy was not written, when one was asked for
    bool done() const { return finished.load(std::memory_order_acquire); }
};

// Decodes started and not yet finished (scripts and tests wait for none to be left).
std::size_t PicturesInFlight();

// Decodes `bytes`, or the file at `readPath` when bytes is empty (at most maxBytes of it). With
// a cachePath, a picture that decoded is also written there as JPEG (the bytes themselves when
// they already are one), also on that thread. With a fitSide, a larger picture is shrunk there
// to fit it, so the frame that hands it to the renderer uploads no more than is shown.
std::shared_ptr<PictureJob> DecodeInBackground(std::vector<std::uint8_t> bytes, std::string readPath,
                                               std::size_t maxBytes, int maxSide, std::string cachePath = {},
                                               int fitSide = 0);

// The picture shrunk by the smallest whole factor that fits it in fitSide x fitSide, each pixel
// the average of the block it stands for.
Image ShrinkToFit(const Image& image, int fitSide);

}  // namespace vd
