#include "platform/resources/outside_picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/resources/image_codec.h"

using namespace vd;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG whose header claims w x h, followed by `idat` bytes of compressed zeros: a small file
// that asks for a huge picture.
Bytes PngClaiming(std::uint32_t w, std::uint32_t h, std::size_t idat) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Bytes zeros(idat * 500, 0), packed(compressBound(static_cast<uLong>(zeros.size())));
    uLongf n = static_cast<uLongf>(packed.size());
    compress(packed.data(), &n, zeros.data(), static_cast<uLong>(zeros.size()));
    packed.resize(n);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

Image Pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 8);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 90;
            p[3] = 255;
        }
    }
    return image;
}

}  // namespace

// Only a JPEG or a PNG of a sensible size is decoded; its size is known before any decode.
TEST(OutsidePicture, OnlySensiblePngAndJpegPicturesAreDecoded) {
    const Bytes png = EncodePng(Pattern(24, 16));
    const Bytes jpeg = EncodeJpeg(Pattern(24, 16));
    Bytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes pic(49, 0xff);  // the PIC format's magic, then a header asking for a lot
    pic[0] = 0x53;
    pic[1] = 0x80;
    pic[2] = 0xf6;
    pic[3] = 0x34;
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0xff, 0x7f, 0xff, 0x7f, 0, 0, 0};
    Bytes jpegTooWide = jpeg;  // its frame header rewritten to claim 30000 pixels across
    for (std::size_t i = 2; i + 9 < jpegTooWide.size(); ++i) {
        if (jpegTooWide[i] == 0xff && jpegTooWide[i + 1] == 0xc0) {
            jpegTooWide[i + 7] = 0x75;
            jpegTooWide[i + 8] = 0x30;
            break;
        }
    }
    struct Case {
        const char* name;
        Bytes bytes;
        PictureFormat format;  // what the header says
        bool decodes;
        const char* why;       // part of the refusal
    } cases[] = {
        {"a small PNG", png, PictureFormat::Png, true, ""},
        {"a small JPEG", jpeg, PictureFormat::Jpeg, true, ""},
        {"a PNG claiming 16000x16000", PngClaiming(16000, 16000, 8), PictureFormat::Png, false, "larger than"},
        {"a PNG claiming 4097 pixels high", PngClaiming(8, 4097, 1), PictureFormat::Png, false, "larger than"},
        {"a JPEG claiming 30000 pixels across", jpegTooWide, PictureFormat::Jpeg, false, "larger than"},
        {"half a PNG", truncatedPng, PictureFormat::Png, false, "PNG"},
        {"a 49-byte PIC", pic, PictureFormat::None, false, "not a JPEG or PNG"},
        {"a GIF", gif, PictureFormat::None, false, "not a JPEG or PNG"},
        {"nothing", {}, PictureFormat::None, false, "not a JPEG or PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPictureHeader(c.bytes.data(), c.bytes.size()).format, c.format);
        Image out;
        std::string error;
        EXPECT_EQ(DecodeOutsidePicture(c.bytes.data(), c.bytes.size(), 4096, out, &error), c.decodes) << error;
        if (c.decodes) {
            EXPECT_EQ(out.width, 24);
            EXPECT_EQ(out.height, 16);
            ASSERT_EQ(out.rgba.size(), 24u * 16 * 4);
            EXPECT_NEAR(out.Pixel(10, 5)[0], 80, 12);
            EXPECT_NEAR(out.Pixel(10, 5)[1], 40, 12);
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
    PictureHeader claimed = ReadPictureHeader(cases[2].bytes.data(), cases[2].bytes.size());
    EXPECT_EQ(claimed.width, 16000);
    EXPECT_EQ(claimed.height, 16000);
}

// The decode runs on a thread of its own: starting it costs the caller nothing, the picture
// arrives later, and one read from a cache file is cached nowhere else.
TEST(OutsidePicture, ADecodeInTheBackgroundNeverHoldsUpTheCaller) {
    const Bytes big = EncodeJpeg(Pattern(2048, 2048), 80);
    const auto t0 = std::chrono::steady_clock::now();
    std::shared_ptr<PictureJob> job = DecodeInBackground(big, {}, 8u << 20, 4096);
    const auto started = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(started, std::chrono::milliseconds(5)) << "starting a decode must not decode";
    for (int i = 0; i < 5000 && !job->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(job->done());
    EXPECT_TRUE(job->ok) << job->error;
    EXPECT_EQ(job->image.width, 2048);
    EXPECT_EQ(PicturesInFlight(), 0u);

    std::shared_ptr<PictureJob> missing = DecodeInBackground({}, "/nonexistent/velmora/picture.jpg", 1024, 4096);
    for (int i = 0; i < 5000 && !missing->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(missing->done());
    EXPECT_FALSE(missing->ok);
    EXPECT_FALSE(missing->error.empty());
}

// A picture larger than it is shown is shrunk by whole blocks, each pixel their average.
TEST(OutsidePicture, ALargePictureIsShrunkToFitWhereItIsShown) {
    Image big(10, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint8_t* p = big.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x < 3 ? 30 : 200);
            p[1] = static_cast<std::uint8_t>(y * 10);
            p[2] = 7;
            p[3] = 255;
        }
    }
    Image small = ShrinkToFit(big, 4);  // factor 3: 4 x 2
    EXPECT_EQ(small.width, 4);
    EXPECT_EQ(small.height, 2);
    EXPECT_EQ(small.Pixel(0, 0)[0], 30);
    EXPECT_EQ(small.Pixel(0, 0)[1], 10);  // rows 0 to 2
    EXPECT_EQ(small.Pixel(0, 1)[1], 30);  // row 3 alone
    EXPECT_EQ(small.Pixel(3, 0)[0], 200);  // column 9 alone
    EXPECT_EQ(ShrinkToFit(big, 10).width, 10) << "a picture that fits is left as it is";
}
