/*
 * Decodes PNG and JPEG bytes within a limit on the picture's sides. ReadPictureHeader takes the
 * size straight from the bytes, DecodeOutsidePicture refuses a large one before a decoder
 * allocates pixels, then libpng or libjpeg fills a temporary Image whose size must agree.
 * DecodeInBackground runs reading, decoding, caching and shrinking as one background job, in that
 * order. The job's other fields may be read only after finished is seen true, and a shared atomic
 * count tracks jobs still running.
 */
#include "platform/core/background.h"
#include "platform/resources/outside_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <fstream>

// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include "platform/resources/image_codec.h"
#include "platform/store/file_writer.h"

namespace vd {
namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

unsigned Big16(const std::uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }
std::uint32_t Big32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The 24 bytes are the signature (8), the chunk length (4), IHDR (4), width (4) and height (4), so
// the sizes sit at 16 and 20.
PictureHeader PngHeader(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PictureHeader h;
    if (size < 24 || !std::equal(kSignature, kSignature + 8, data) || std::string_view(reinterpret_cast<const char*>(data + 12), 4) != "IHDR") {
        return h;
    }
    std::uint32_t w = Big32(data + 16), hgt = Big32(data + 20);
    if (w == 0 || hgt == 0 || w > 0x7fffffff || hgt > 0x7fffffff) return h;
    return {PictureFormat::Png, static_cast<int>(w), static_cast<int>(hgt)};
}

// Walks the markers up to the first frame header (SOF0 to SOF15 but DHT, JPG and DAC).
PictureHeader JpegHeader(const std::uint8_t* data, std::size_t size) {
    PictureHeader h;
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return h;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return h;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone: reading a length after one would take the next marker's bytes
        // for it.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const unsigned length = Big16(data + at + 2);
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        if (length < 2) return h;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // After the length come one precision byte, height and width: 9 bytes from the marker,
            // 7 of them counted by length.
            if (at + 9 > size || length < 7) return h;
            const int height = static_cast<int>(Big16(data + at + 5)), width = static_cast<int>(Big16(data + at + 7));
            if (width == 0 || height == 0) return h;  // a height given later (DNL) is not taken
            return {PictureFormat::Jpeg, width, height};
        }
        if (marker == 0xd9 || marker == 0xda) return h;  // the end, or scan data, before any frame
        at += 2 + length;
    }
    return h;
}

// manager must stay first: OnJpegError casts its address back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, so this jumps back into DecodeJpeg once the message
// is stored.
void OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, e->message);
    std::longjmp(e->jump, 1);
}

// Keeps libjpeg's warnings off stderr; decoding goes on after them.
void QuietJpegWarning(j_common_ptr, int) {}

// Only locals that are plain data live across the setjmp, so the jump back skips no destructor.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int maxSide, Image& out, std::string* error) {
    jpeg_decompress_struct info{};
    JpegError e{};
    info.err = jpeg_std_error(&e.manager);
    e.manager.error_exit = OnJpegError;
    e.manager.emit_message = QuietJpegWarning;
    // volatile because it changes after setjmp and is read after the jump, where an ordinary
    // local's value would be indeterminate.
    std::uint8_t* volatile pixels = nullptr;
    if (setjmp(e.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(const_cast<std::uint8_t*>(pixels));
        return Fail(error, std::string("not a usable JPEG (") + e.message + ")");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // libjpeg's own reading of the size is tested before the buffer is allocated from it.
    if (info.image_width > static_cast<unsigned>(maxSide) || info.image_height > static_cast<unsigned>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return Fail(error, "the JPEG's frame is larger than its header said");
    }
    // Has libjpeg-turbo write RGBA directly, with alpha opaque.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    // malloc, not a vector: a jump out of jpeg_read_scanlines would skip the destructor.
    pixels = static_cast<std::uint8_t*>(std::malloc(stride * info.output_height));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return Fail(error, "out of memory");
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(pixels) + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    std::uint8_t* done = pixels;
    out.rgba.assign(done, done + stride * static_cast<std::size_t>(out.height));
    std::free(done);
    return true;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, int maxSide, Image& out, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        std::string why = image.message;
        png_image_free(&image);
        return Fail(error, "not a usable PNG (" + why + ")");
    }
    if (image.width > static_cast<unsigned>(maxSide) || image.height > static_cast<unsigned>(maxSide)) {
        png_image_free(&image);
        return Fail(error, "the PNG is larger than its header said");
    }
    image.format = PNG_FORMAT_RGBA;
    // The size macro uses format, so format is set first.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return Fail(error, "not a usable PNG (" + why + ")");
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

// Reads 64 KiB at a time and stops once past limit, so at most limit + 65536 bytes are held. An
// empty result means failure, with the reason in error.
std::vector<std::uint8_t> ReadAtMost(const std::string& path, std::size_t limit, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data;
    char buf[65536];
    while (in && data.size() <= limit) {
        in.read(buf, sizeof buf);
        data.insert(data.end(), buf, buf + in.gcount());
    }
    if (data.size() > limit) {
        error = "larger than " + std::to_string(limit) + " bytes";
        data.clear();
    } else if (data.empty()) {
        error = "cannot be read";
    }
    return data;
}

std::atomic<std::size_t>& InFlight() {
    static std::atomic<std::size_t> count{0};
    return count;
}

}  // namespace

std::size_t PicturesInFlight() { return InFlight().load(); }

PictureHeader ReadPictureHeader(const std::uint8_t* data, std::size_t size) {
    if (!data) return {};
    PictureHeader png = PngHeader(data, size);
    return png.format != PictureFormat::None ? png : JpegHeader(data, size);
}

bool DecodeOutsidePicture(const std::uint8_t* data, std::size_t size, int maxSide, Image& out, std::string* error) {
    out = Image();
    const PictureHeader header = ReadPictureHeader(data, size);
    if (header.format == PictureFormat::None) return Fail(error, "not a JPEG or PNG picture");
    // Limits memory before decoding: with maxSide 4096 the RGBA pixels take at most 64 MiB.
    if (header.width > maxSide || header.height > maxSide) {
        return Fail(error, "the picture is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                               ", larger than " + std::to_string(maxSide) + " pixels a side");
    }
    Image decoded;
    bool ok = header.format == PictureFormat::Png ? DecodePng(data, size, maxSide, decoded, error)
                                                  : DecodeJpeg(data, size, maxSide, decoded, error);
    // The decoder's own idea of the size must be the header's: anything else was not checked.
    if (ok && (decoded.width != header.width || decoded.height != header.height)) {
        return Fail(error, "the picture's size does not match its header");
    }
    if (ok) out = std::move(decoded);
    return ok;
}

// Averages blocks of f by f pixels, f being the smallest whole factor that fits: 1000x600 into 300
// gives f 4 and 250x150. alphaOnly images come back unchanged because the loop reads four bytes a
// pixel.
Image ShrinkToFit(const Image& image, int fitSide) {
    const int side = std::max(image.width, image.height);
    if (fitSide <= 0 || side <= fitSide || image.alphaOnly) return image;
    const int f = (side + fitSide - 1) / fitSide;
    // Rounded up, so a last partial block still gets a pixel.
    Image out((image.width + f - 1) / f, (image.height + f - 1) / f);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = y * f; sy < std::min(image.height, (y + 1) * f); ++sy) {
                for (int sx = x * f; sx < std::min(image.width, (x + 1) * f); ++sx, ++n) {
                    const std::uint8_t* p = image.Pixel(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            std::uint8_t* q = out.Pixel(x, y);
            // n counts only the source pixels inside the image, so partial edge blocks are not
            // darkened.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

std::shared_ptr<PictureJob> DecodeInBackground(std::vector<std::uint8_t> bytes, std::string readPath,
                                               std::size_t maxBytes, int maxSide, std::string cachePath, int fitSide) {
    auto job = std::make_shared<PictureJob>();
    // Counted before the job is handed over, so PicturesInFlight covers it while it still waits to
    // run.
    ++InFlight();
    // Detached: the job is shared, so a scene that is left before the picture is ready costs
    // nothing but the decode.
    RunInBackground([job, bytes = std::move(bytes), readPath = std::move(readPath), maxBytes, maxSide,
                     cachePath = std::move(cachePath), fitSide]() mutable {
        // bytes win over readPath; the file is read only when there are none.
        if (bytes.empty() && !readPath.empty()) bytes = ReadAtMost(readPath, maxBytes, job->error);
        if (!bytes.empty()) job->ok = DecodeOutsidePicture(bytes.data(), bytes.size(), maxSide, job->image, &job->error);
        if (job->ok && !cachePath.empty()) {
            const bool jpeg = ReadPictureHeader(bytes.data(), bytes.size()).format == PictureFormat::Jpeg;
            // A JPEG is cached as the bytes that came, which spares it a second lossy encoding; a
            // PNG is encoded again from its pixels. A failed write only fills cacheError and
            // leaves ok true.
            if (jpeg) {
                if (!WriteFileReplacing(cachePath, bytes.data(), bytes.size(), &job->cacheError) && job->cacheError.empty()) {
                    job->cacheError = "cannot be written";
                }
            } else if (!WriteImageFile(cachePath, job->image, &job->cacheError) && job->cacheError.empty()) {
                job->cacheError = "cannot be written";
            }
        }
        // After the cache write, so the cache keeps the full size.
        if (job->ok && fitSide > 0) job->image = ShrinkToFit(job->image, fitSide);
        // The release store makes all earlier writes to the job visible to a thread that loads
        // finished with acquire, so it comes after the last of them.
        job->finished.store(true, std::memory_order_release);
        // Last, so a job no longer counted has already been published.
        --InFlight();
    });
    return job;
}

}  // namespace vd
