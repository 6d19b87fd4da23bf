/*
 * Moves pictures between encoded bytes, files and RGBA8 Images through the stb libraries, whose
 * implementations are compiled here by the two macros; defining them in a second source of the
 * same program would clash at link time. Loading reads the whole file into memory and hands it to
 * the decoder. Writing picks an encoder by extension, fills a byte buffer and passes that on to be
 * written. Decoding and file calls fail with false and a reason, the encoders with an empty
 * vector.
 */
#include "platform/resources/image_codec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/store/file_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vd {
namespace {

// stb may deliver one picture in several pieces, so each call adds to the end of the vector passed
// as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Only ASCII letters are folded, so the result does not depend on the locale: "Shot.PNG" gives
    // ".png".
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& out, std::string* error) {
    out = Image();
    if (!data || size == 0) return Fail(error, "no data");
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fail(error, "too large");
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand or convert to four channels whatever the file holds; channels
    // receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return Fail(error, stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool LoadImageFile(const std::string& path, Image& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out = Image();
        return Fail(error, "cannot open " + path);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes.data(), bytes.size(), out, error);
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    // An alphaOnly image holds one byte a pixel and is turned away here: 10 by 10 has 100 bytes
    // where 400 are needed.
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return out;
    stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
    std::vector<std::uint8_t> out;
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return out;
    stbi_write_jpg_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), quality);
    return out;
}

bool WriteImageFile(const std::string& path, const Image& image, std::string* error) {
    std::string ext = LowerExtension(path);
    std::vector<std::uint8_t> bytes;
    if (ext == ".png") bytes = EncodePng(image);
    else if (ext == ".jpg" || ext == ".jpeg") bytes = EncodeJpeg(image);
    else return Fail(error, "unknown picture type " + ext + " (use .png or .jpg)");
    // Stops before the target is touched, so an existing file there survives a picture that could
    // not be encoded.
    if (bytes.empty()) return Fail(error, "nothing to write: empty picture");
    return WriteFileReplacing(path, bytes.data(), bytes.size(), error);
}

}  // namespace vd
