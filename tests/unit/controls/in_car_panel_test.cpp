#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../ui/ui_fixture.h"
#include "controls/in_car_panel.h"
#include "controls/steer.h"
#include "localization/localization_service.h"
#include "platform/core/game_object.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/resources/image.h"
#include "platform/ui/sprites.h"

using namespace vd;

namespace {

class InCarPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::LocalizationService::ResetSingleton();
    }
    void TearDown() override {
        world.ClearScene();
        Localization::LocalizationService::ResetSingleton();
        UiTest::TearDown();
    }
};

float Luminance(const Vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool Holds(const UiRect& outer, const UiRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x && outer.max.y >= inner.max.y;
}

// Over a white pavement a control shows by something dark round its edge, at night by something
// light: its own look, a layer stretched over it (a rim's glass) or a plate laid under it.
TEST_F(InCarPanelTest, EveryDrivingControlHasALightAndADarkEdgeSoItReadsOverAnyGround) {
    GameObject* car = world.CreateObject("Car_0");
    InCarPanel panel = BuildInCarPanel(world, canvas, car, {});
    for (const auto& o : world.objects()) o->SetActive(true);
    Frames(1);
    UiSystem::Current()->Layout();
    GameObject* control = panel.control.get();
    ASSERT_NE(control, nullptr);
    std::string faults;
    for (Button* b : control->GetComponentsInChildren<Button>(true)) {
        auto* rt = b->GetComponent<RectTransform>();
        std::vector<Vec4> edge;
        if (auto* g = b->GetComponent<UiImage>()) {
            edge.push_back(g->color);
            // A picture of its own in colour: the bands across its left border.
            const Image* img = g->sprite.texture;
            for (int x = 0; img && !img->alphaOnly && x < static_cast<int>(g->sprite.border.x); ++x) {
                const std::uint8_t* px = img->Pixel(x, img->height / 2);
                edge.push_back(g->color * Vec4(px[0], px[1], px[2], px[3]) / 255.0f);
            }
        }
        for (Transform* child : b->transform().children()) {
            auto* crt = child->gameObject().GetComponent<RectTransform>();
            auto* g = child->gameObject().GetComponent<UiImage>();
            if (g && crt && crt->anchorMin == Vec2(0.0f) && crt->anchorMax == Vec2(1.0f)) edge.push_back(g->color);
        }
        // A plate: a picture on the same parent, drawn before the control, holding it.
        for (Transform* sibling : b->transform().parent()->children()) {
            if (&sibling->gameObject() == &b->gameObject()) break;
            auto* g = sibling->gameObject().GetComponent<UiImage>();
            auto* srt = sibling->gameObject().GetComponent<RectTransform>();
            if (!g || !srt || sibling->gameObject().GetComponent<Selectable>()) continue;
            UiRect plate{srt->rect().min + Vec2(sibling->localPosition()), srt->rect().max + Vec2(sibling->localPosition())};
            UiRect own{rt->rect().min + Vec2(b->transform().localPosition()), rt->rect().max + Vec2(b->transform().localPosition())};
            if (Holds(plate, own)) edge.push_back(g->color);
        }
        bool light = false, dark = false;
        for (const Vec4& c : edge) {
            light = light || (Luminance(c) > 0.5f && c.a >= 0.5f);
            dark = dark || (Luminance(c) < 0.15f && c.a >= 0.5f);
        }
        if (!light || !dark) faults += " " + b->gameObject().name() + (light ? " (no dark edge)" : dark ? " (no light edge)" : " (neither)");
    }
    EXPECT_EQ(faults, "");
}

// Every layer of a button is blended over all of its pixels, and a software renderer pays for
// each: a framed button is its edge picture and its glass, no more.
TEST_F(InCarPanelTest, AButtonIsNoMoreThanTwoPanelsDeep) {
    GameObject* car = world.CreateObject("Car_0");
    InCarPanel panel = BuildInCarPanel(world, canvas, car, {});
    std::string deep;
    for (Button* b : panel.control->GetComponentsInChildren<Button>(true)) {
        int panels = 0;
        auto count = [&](GameObject& o) {
            auto* g = o.GetComponent<UiImage>();
            if (g && g->type == ImageType::Sliced) ++panels;
        };
        count(b->gameObject());
        for (Transform* child : b->transform().children()) count(child->gameObject());
        if (panels > 2) deep += " " + b->gameObject().name();
    }
    EXPECT_EQ(deep, "");
}

// One drawn quad of the immediate layer: its corners, texture and colour.
struct DrawnQuad {
    Vertex2D v[4];
    const Image* image = nullptr;
    Vec4 color() const {
        auto c = [&](int shift) { return static_cast<float>((v[0].rgba >> shift) & 0xffu) / 255.0f; };
        return {c(0), c(8), c(16), c(24)};
    }
    // What the quad draws at a screen point, its colour times its texel; nothing off the quad.
    Vec4 At(Vec2 p) const {
        Vec2 e1 = v[1].position - v[0].position, e2 = v[3].position - v[0].position, d = p - v[0].position;
        float det = e1.x * e2.y - e1.y * e2.x;
        float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
        if (s < 0 || s >= 1 || t < 0 || t >= 1 || !image) return Vec4(0);
        Vec2 uv = v[0].uv + s * (v[1].uv - v[0].uv) + t * (v[3].uv - v[0].uv);
        int x = std::clamp(static_cast<int>(uv.x * image->width), 0, image->width - 1);
        int y = std::clamp(static_cast<int>(uv.y * image->height), 0, image->height - 1);
        const std::uint8_t* px = image->Pixel(x, y);
        return color() * Vec4(px[0], px[1], px[2], px[3]) / 255.0f;
    }
    bool LightAt(Vec2 p) const { return At(p).a > 0.5f && Luminance(At(p)) > 0.5f; }
    // The outline: covered but not light (the wheel's anti-aliased edge greys it near by).
    bool OutlineAt(Vec2 p) const { return At(p).a > 0.5f && Luminance(At(p)) <= 0.5f; }
};

std::vector<DrawnQuad> Quads(const DrawList2D& list) {
    std::vector<DrawnQuad> out;
    for (const DrawBatch2D& b : list.batches) {
        for (std::uint32_t i = b.firstIndex; i + 6 <= b.firstIndex + b.indexCount; i += 6) {
            DrawnQuad q;
            for (int k = 0; k < 4; ++k) q.v[k] = list.vertices[list.indices[i] + static_cast<std::uint32_t>(k)];
            q.image = b.texture.image;
            out.push_back(q);
        }
    }
    return out;
}

// The wheel is drawn by hand, not built of panel images, so it is checked by what it draws: a
// light wheel with a dark outline a little way outside every border of it, the outer ring's and
// those round the hub and spokes, at any angle it is turned to; and all of it in one quad over
// the wheel's square widened by the outline, for a software renderer pays for every layer.
TEST_F(InCarPanelTest, TheWheelHasADarkOutlineRoundItsLightBodyAtAnyAngle) {
    steer* wheel = world.CreateObject("Wheel")->AddComponent<steer>();
    const float freeSpeed = steer::wheelFreeSpeed;
    steer::wheelFreeSpeed = 0;  // held where the test puts it
    for (float angle : {0.0f, 37.0f, -130.0f}) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        steer::wheelAngle = angle;
        Frames(1);
        std::vector<DrawnQuad> quads = Quads(ui.drawList());
        const Vec2 c = wheel->wheelPosition.center();
        // The quads drawn over the wheel's square and no further.
        std::vector<const DrawnQuad*> over;
        for (const DrawnQuad& q : quads) {
            bool near = q.At(c).a > 0;
            for (const Vertex2D& corner : q.v) near = near && glm::length(corner.position - c) < wheel->wheelPosition.width * 0.75f;
            if (near) over.push_back(&q);
        }
        ASSERT_EQ(over.size(), 1u) << "the wheel is one quad";
        const DrawnQuad& body = *over[0];
        if (angle == 0) {
            float grow = wheel->wheelPosition.width * Sprites::kSteeringWheelEdge / Sprites::kSteeringWheelSize;
            EXPECT_EQ(body.v[0].position, Vec2(wheel->wheelPosition.x - grow, wheel->wheelPosition.y - grow))
                << "the wheel keeps its square, widened by the outline";
            EXPECT_EQ(body.v[2].position, c + (c - body.v[0].position));
        }
        int borders = 0, bare = 0;
        for (int ray = 0; ray < 72; ++ray) {
            float a = glm::radians(ray * 5.0f + 2.5f);
            Vec2 dir{std::cos(a), std::sin(a)};
            bool was = body.LightAt(c);
            for (float r = 0.5f; r < wheel->wheelPosition.width * 0.5f; r += 0.5f) {
                bool is = body.LightAt(c + r * dir);
                if (is == was) continue;
                // Two pixels on the bare side of the border must be covered, and darker.
                Vec2 outside = c + (was ? r + 2 : r - 2.5f) * dir;
                ++borders;
                if (!body.OutlineAt(outside)) ++bare;
                was = is;
            }
        }
        EXPECT_GT(borders, 72 * 2);
        EXPECT_EQ(bare, 0) << "borders of the wheel with no dark outline beside them";
        // Midway across the outline below the ring, the picture is the outline's own dark.
        constexpr int m = Sprites::kSteeringWheelEdge;
        const std::uint8_t* mid = body.image->Pixel(m + 128, m + 128 + 124 + m / 2);
        EXPECT_LT(Luminance(Vec4(mid[0], mid[1], mid[2], 255) / 255.0f), 0.15f);
        EXPECT_GE(mid[3], 180);
    }
    steer::wheelFreeSpeed = freeSpeed;
    steer::wheelAngle = 0;
}

}  // namespace
