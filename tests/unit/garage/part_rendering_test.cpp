/*
 * Draws single parts into small pictures and judges them by which pixels are covered and by their
 * mean colour, so no stored reference image is needed. Each part is a plain box with its own
 * material, placed in the test's world and handed to PartRendering.
 */
#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "garage/part_rendering.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

using namespace vd;

namespace {

class PartRenderingTest : public CoreTest {
protected:
    GameObject* Part(const char* name, const Vec3& size, const Vec4& colour) {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<MeshRenderer>(Mesh::Box(size), Material::Make(name, MaterialKind::Opaque, colour));
        return o;
    }
    // Which pixels the picture covers, and the mean colour of those.
    static std::vector<bool> Covered(const Sprite& s, Vec3* mean) {
        // A pixel counts as covered when its alpha is above 0, and only those enter the mean, so
        // the background can't dilute the colour. A blank picture gives a black mean instead of a
        // division by zero.
        const Image& img = *s.texture;
        std::vector<bool> out;
        Vec3 sum(0.0f);
        int n = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.Pixel(x, y);
                out.push_back(p[3] > 0);
                if (p[3] > 0) {
                    sum += Vec3(p[0], p[1], p[2]) / 255.0f;
                    ++n;
                }
            }
        }
        *mean = n ? sum / static_cast<float>(n) : Vec3(0.0f);
        return out;
    }
};

TEST_F(PartRenderingTest, EachPartIsDrawnInItsOwnShapeAndColourAndNothingIsDrawnForNoPart) {
    Sprite wing = PartRendering(*Part("wing", {1.6f, 0.08f, 0.3f}, {0.9f, 0.1f, 0.1f, 1}), 150, 20);
    Sprite post = PartRendering(*Part("post", {0.1f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.9f, 1}), 150, 20);
    ASSERT_TRUE(wing);
    ASSERT_TRUE(post);
    Vec3 wingColour, postColour;
    std::vector<bool> a = Covered(wing, &wingColour), b = Covered(post, &postColour);
    EXPECT_NE(a, b) << "two parts of different shapes drew the same picture";
    EXPECT_GT(std::count(a.begin(), a.end(), true), 50);
    EXPECT_GT(wingColour.r, wingColour.b) << "the wing is red";
    EXPECT_GT(postColour.b, postColour.r) << "the post is blue";

    // An object without a renderer yields an empty sprite, which tests as false.
    GameObject* none = world.CreateObject("none");  // the stock "no spoiler"
    EXPECT_FALSE(PartRendering(*none, 150, 20));
    // Drawn once: the garage's next visit shows the same picture.
    EXPECT_EQ(PartRendering(*world.FindPath("wing"), 150, 20).texture, wing.texture);
}

}  // namespace
