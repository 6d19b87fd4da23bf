#pragma once
// A picture in memory, RGBA8, rows top to bottom. Sprites and font atlases are made as images;
// the renderer uploads an image to the GPU the first time it is drawn and again after its
// version changes.
#include <cstdint>
#include <string>
#include <vector>

namespace vd {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * bytesPerPixel() bytes
    std::uint64_t version = 1;       // bump after changing pixels
    bool linearFilter = true;        // false for pixel-exact sprites
    bool wrapRepeat = false;         // true for tiles (ground, road marks); sprites clamp at the edge
    // One byte a pixel, its alpha, drawn as white (font atlases): a quarter of the memory.
    bool alphaOnly = false;
    std::uint64_t id = NextId();     // stable identity for the renderer's texture cache

    Image() = default;
    Image(int w, int h, bool alpha = false)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * (alpha ? 1 : 4), 0), alphaOnly(alpha) {}
    std::size_t bytesPerPixel() const { return alphaOnly ? 1 : 4; }
    // The pixel's first byte: red, or the alpha of an alphaOnly image.
    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * bytesPerPixel()]; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * bytesPerPixel()]; }
    bool empty() const { return width <= 0 || height <= 0; }

    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }
};

}  // namespace vd
