/*
 * Takes a picture from pixels to encoded bytes or a file and back, then builds text meshes from an
 * installed font and checks their geometry. Gradient supplies the source pixels for the codec
 * tests, with channels that differ so that swapped channels or flipped rows would show. The text
 * test relies on one quad for each visible glyph, so it first confirms that the font has the
 * letters it counts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/render/text_mesh.h"
#include "platform/resources/font.h"
#include "platform/resources/image_codec.h"

using namespace vd;

namespace {
// Red grows with x and green with y, both reaching 255 at the far edge, while alpha follows x + y.
// Both sides must be at least 2, because w - 1 and h - 1 are divisors. With w = 37, x = 18 gives
// 18 * 255 / 36 = 127 after integer division.
Image Gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    return img;
}
}  // namespace

TEST(ImageCodec, PngRoundTripsExactlyAndJpegClosely) {
    Image src = Gradient(37, 21);
    Image png;
    std::vector<std::uint8_t> bytes = EncodePng(src);
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), png));
    EXPECT_EQ(png.width, 37);
    EXPECT_EQ(png.height, 21);
    EXPECT_EQ(png.rgba, src.rgba);

    Image jpg;
    bytes = EncodeJpeg(src, 95);
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), jpg));
    ASSERT_EQ(jpg.rgba.size(), src.rgba.size());
    // Walks whole pixels of four bytes. Colours may drift by up to 24 through the lossy
    // compression, but the varying alpha of the source must come back as 255.
    for (std::size_t i = 0; i < src.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(jpg.rgba[i + c], src.rgba[i + c], 24) << "byte " << i + c;
        ASSERT_EQ(jpg.rgba[i + 3], 255) << "JPEG has no alpha";
    }
}

TEST(ImageCodec, BrokenDataAndBadPathsFailWithAReason) {
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    // Starts out with pixels, so the emptiness check below proves that a failed decode clears the
    // output.
    Image out(3, 3);
    std::string error;
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(DecodeImage(nullptr, 0, out, &error));
    EXPECT_FALSE(LoadImageFile("/nonexistent/velmora.png", out, &error));
    // Each of these three calls has one cause of failure: an extension that cannot be written, an
    // image without pixels, and a missing directory.
    EXPECT_FALSE(WriteImageFile("/tmp/velmora-test.bmp", Gradient(2, 2), &error));
    EXPECT_FALSE(WriteImageFile("/tmp/velmora-test.png", Image(), &error));
    EXPECT_FALSE(WriteImageFile("/nonexistent-dir/x.png", Gradient(2, 2), &error));
}

TEST(ImageCodec, WrittenFilesLoadBackByExtension) {
    auto dir = std::filesystem::temp_directory_path() / ("velmora-img-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image src = Gradient(16, 8);
    // The capital letters in the second name show that the extension is matched without regard to
    // case.
    for (const char* name : {"a.png", "b.JPG"}) {
        std::string path = (dir / name).string();
        std::string error;
        ASSERT_TRUE(WriteImageFile(path, src, &error)) << error;
        Image back;
        ASSERT_TRUE(LoadImageFile(path, back, &error)) << error;
        EXPECT_EQ(back.width, 16);
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    }
    std::filesystem::remove_all(dir);
}

TEST(TextMesh, PlateTextBuildsOneQuadPerVisibleGlyphFacingTheViewer) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.HasGlyph(U'V')) << "DejaVu Sans must be installed (fonts-dejavu-core)";
    for (char32_t c : std::u32string(U"ÇĞİÖŞÜçğıöşü")) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<unsigned>(c);

    TextMesh text("VELMORA GAMES");
    text.SetCharacterSize(0.5f);
    const Mesh& m = *text.mesh();
    EXPECT_EQ(m.vertices.size(), 12u * 4) << "twelve letters; the space has no quad";
    EXPECT_EQ(m.indices.size(), 12u * 6);
    // Centred on the advance box, so only the side bearings of V and S may tip it.
    EXPECT_NEAR(m.bounds.min.x, -m.bounds.max.x, 0.05f) << "centred";
    EXPECT_LT(m.bounds.max.y - m.bounds.min.y, 0.5f);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 &a = m.vertices[m.indices[t]].position, &b = m.vertices[m.indices[t + 1]].position,
                   &c = m.vertices[m.indices[t + 2]].position;
        ASSERT_LT(glm::cross(b - a, c - a).z, 0) << "faces -Z, towards a camera looking down +Z";
    }
    ASSERT_EQ(text.materials().size(), static_cast<std::size_t>(m.subMeshCount()));
    for (std::size_t p = 0; p < text.materials().size(); ++p) {
        EXPECT_EQ(text.materials()[p]->kind(), MaterialKind::Cutout);
        EXPECT_EQ(text.materials()[p]->mainTexture().image, font.pages()[p].get()) << "sub-mesh p samples atlas page p";
    }

    // m refers to the mesh the text holds now, and SetText may rebuild that one in place, so the
    // old version and width are copied first.
    std::uint64_t version = m.version;
    float width = m.bounds.max.x - m.bounds.min.x;
    text.SetText("VELMORA GAMES\nÇĞİÖŞÜ çğıöşü");
    const Mesh& two = *text.mesh();
    EXPECT_GT(two.version, version);
    // Neither the spaces nor the line break add a quad, so each line brings twelve.
    EXPECT_EQ(two.vertices.size(), (12u + 12u) * 4);
    EXPECT_GT(two.bounds.max.y - two.bounds.min.y, 0.9f) << "two lines stack";
    EXPECT_NEAR(two.bounds.max.x - two.bounds.min.x, width, width * 0.5f);
}
