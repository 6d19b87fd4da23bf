#pragma once
// PNG and JPEG pictures to and from Images: the promotion pictures, their cache, screenshots.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/image.h"

namespace vd {

// Any PNG or JPEG (and the other formats stb reads) into RGBA8. False with a reason for data
// that is not a picture; out is left empty then.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& out, std::string* error = nullptr);
bool LoadImageFile(const std::string& path, Image& out, std::string* error = nullptr);

std::vector<std::uint8_t> EncodePng(const Image& image);
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);  // alpha dropped
// Written through WriteFileReplacing: never half a picture, never through a planted link.
bool WriteImageFile(const std::string& path, const Image& image, std::string* error = nullptr);  // by extension: .png .jpg .jpeg

}  // namespace vd
