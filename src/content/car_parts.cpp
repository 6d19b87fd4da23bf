/*
 * Builds a car's swappable parts and its cover textures in code, from tables of dimensions and
 * colours. For each family a style row or case number is turned into meshes once, kept in a
 * function-local static and shared by later cars; the Add functions then create one object per
 * catalogue index under the car or its wheels, show index 0 and return handles in index order.
 * Materials are shared through PartMaterial's cache by name, except that painted pieces take the
 * body material of the car being built.
 */
#include "content/car_parts.h"

#include <cmath>
#include <map>
#include <string>

#include "content/mesh_kit.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265f;

// Where the parts sit on the body (car frame: +Z forward, +X right, y = 0 at the wheel mounts).
constexpr float kHalfWidth = 0.9f;
// Parts are placed relative to these anchors, so changing one moves the spoilers, racks, lamps or
// exhausts that use it together. Decals and some bumper parts carry their own literal coordinates
// and would stay behind.
constexpr float kRoofY = 1.14f;
constexpr float kRoofRearZ = -1.42f;
constexpr float kDeckZ = -1.95f;
constexpr float kDeckY = 0.68f;
constexpr float kRearZ = -2.17f;
constexpr float kBonnetY = 0.6f;

// Creates the part's object even when a mesh is null or empty, so a caller's list keeps one entry
// per index. A single piece is rendered by the object itself; several become numbered children,
// which the parent switches on and off as one.
GameObject* AddPart(GameObject& parent, const std::string& name,
                    std::initializer_list<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>> pieces,
                    bool shown) {
    GameObject* o = GameObject::Create(name, &parent);
    if (pieces.size() == 1) {
        auto& [mesh, mat] = *pieces.begin();
        if (mesh && !mesh->vertices.empty()) o->AddComponent<MeshRenderer>(mesh, mat);
    } else {
        int i = 0;
        for (auto& [mesh, mat] : pieces) {
            if (!mesh || mesh->vertices.empty()) continue;
            GameObject* piece = GameObject::Create(name + "_" + std::to_string(i++), o);
            piece->AddComponent<MeshRenderer>(mesh, mat);
        }
    }
    o->SetActive(shown);
    return o;
}

// These four can be called freely: PartMaterial hands back the same material for the same name, so
// parts built at different times share one.
std::shared_ptr<Material> Black() { return PartMaterial("PartBlack", MaterialKind::Opaque, {0.06f, 0.06f, 0.07f, 1}, 0.35f); }
std::shared_ptr<Material> Carbon() { return PartMaterial("PartCarbon", MaterialKind::Opaque, {0.13f, 0.13f, 0.15f, 1}, 0.8f); }
std::shared_ptr<Material> Chrome() { return PartMaterial("PartChrome", MaterialKind::Opaque, {0.82f, 0.84f, 0.88f, 1}, 0.95f); }
std::shared_ptr<Material> Soot() { return PartMaterial("PartSoot", MaterialKind::Opaque, {0.02f, 0.02f, 0.02f, 1}, 0.0f); }

// The name is the cache key, so the colour and gloss of the first call stay. A name used in two
// places, such as PartRed, has to be given the same numbers in both.
std::shared_ptr<Material> Colour(const char* name, float r, float g, float b, float gloss = 0.5f) {
    return PartMaterial(name, MaterialKind::Opaque, {r, g, b, 1}, gloss);
}

// ---------------------------------------------------------------- rims

struct RimStyle {
    int spokes;        // 0: a solid aero disc
    float spokeWidth;
    float dish;        // how far the spokes sit back from the lip
    bool twin;         // spokes in pairs
    // Also PartMaterial's cache key: rows that share a name must share colour and gloss, or the
    // later row would get the first row's finish.
    const char* material;
    Vec3 colour;
    float gloss;
};

// Stock first; each style differs from its neighbours in spoke count, dish or finish.
const RimStyle kRimStyles[CarCatalogue::kRimStyles] = {
    {5, 0.050f, 0.020f, false, "RimSilver", {0.72f, 0.74f, 0.76f}, 0.7f},
    {6, 0.030f, 0.015f, false, "RimBlack", {0.08f, 0.08f, 0.09f}, 0.6f},
    {10, 0.022f, 0.010f, false, "RimSilver", {0.72f, 0.74f, 0.76f}, 0.7f},
    {3, 0.070f, 0.030f, false, "RimGold", {0.85f, 0.66f, 0.22f}, 0.8f},
    {5, 0.060f, 0.060f, false, "RimWhite", {0.95f, 0.95f, 0.95f}, 0.5f},
    {7, 0.035f, 0.020f, false, "RimRed", {0.80f, 0.08f, 0.08f}, 0.6f},
    {8, 0.030f, 0.025f, false, "RimGunmetal", {0.30f, 0.32f, 0.35f}, 0.7f},
    {4, 0.060f, 0.020f, false, "RimBronze", {0.60f, 0.42f, 0.22f}, 0.7f},
    {0, 0.000f, 0.010f, false, "RimWhite", {0.95f, 0.95f, 0.95f}, 0.5f},
    {12, 0.018f, 0.015f, false, "RimChrome", {0.90f, 0.91f, 0.94f}, 0.95f},
    {5, 0.022f, 0.020f, true, "RimBlack", {0.08f, 0.08f, 0.09f}, 0.6f},
    {6, 0.040f, 0.070f, false, "RimGold", {0.85f, 0.66f, 0.22f}, 0.8f},
    {9, 0.028f, 0.020f, false, "RimBlue", {0.12f, 0.35f, 0.85f}, 0.6f},
    {5, 0.045f, 0.030f, false, "RimLime", {0.55f, 0.85f, 0.10f}, 0.6f},
    {16, 0.010f, 0.040f, false, "RimChrome", {0.90f, 0.91f, 0.94f}, 0.95f},
    {3, 0.050f, 0.075f, false, "RimBlack", {0.08f, 0.08f, 0.09f}, 0.6f},
    {6, 0.020f, 0.030f, true, "RimChrome", {0.90f, 0.91f, 0.94f}, 0.95f},
    {8, 0.035f, 0.015f, false, "RimWhite", {0.95f, 0.95f, 0.95f}, 0.5f},
    {5, 0.040f, 0.025f, false, "RimOrange", {0.95f, 0.45f, 0.05f}, 0.6f},
    {4, 0.050f, 0.080f, false, "RimChrome", {0.90f, 0.91f, 0.94f}, 0.95f},
    {10, 0.030f, 0.030f, true, "RimGold", {0.85f, 0.66f, 0.22f}, 0.8f},
};

// Built around the Y axis with the face up, then laid so the face looks along +X (a right-hand
// wheel's outside); left wheels turn theirs half round.
std::shared_ptr<Mesh> RimMesh(const RimStyle& s) {
    // The wheel is modelled lying flat, with heights along Y: the lip ring sits at face, and the
    // hub or disc sits dish below it. Keeping this frame until the end lets a spoke's position be
    // a plain turn about Y.
    MeshKit kit;
    const float face = 0.115f;
    kit.Add(Mesh::Torus(0.205f, 0.02f, 20, 6), Pose({0, face, 0}));
    if (s.spokes == 0) {
        kit.Add(Mesh::Cylinder(0.2f, 0.02f, 20), Pose({0, face - s.dish, 0}));
        // Six studs on a circle of radius 0.13, 60 degrees apart. They are thicker than the disc
        // and raised a little, so they stand out from its surface.
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * i / 6;
            kit.Add(Mesh::Cylinder(0.03f, 0.025f, 8), Pose({std::cos(a) * 0.13f, face - s.dish + 0.004f, std::sin(a) * 0.13f}));
        }
    } else {
        // A spoke's centre is halfway between hub and lip and half the dish down, so its ends meet
        // the recessed hub and the lip. With a dish of 0.02 over a length of 0.155 the lean is
        // about 7.4 degrees.
        const float inner = 0.045f, outer = 0.2f, len = outer - inner;
        const float mid = 0.5f * (inner + outer);
        // The spoke leans from the recessed hub out to the lip.
        const float lean = std::atan2(s.dish, len) * 180 / kPi;
        for (int i = 0; i < s.spokes; ++i) {
            for (int t = 0; t < (s.twin ? 2 : 1); ++t) {
                // Spokes are spread evenly, 72 degrees apart for five. A twin style puts two at
                // each place, 5 degrees either side: -5 and 5, then 67 and 77.
                float a = 360.0f * i / s.spokes + (s.twin ? (t ? 5.0f : -5.0f) : 0.0f);
                Mat4 m = Pose({0, face - s.dish * 0.5f, 0}, {0, a, 0}) * Pose({0, 0, mid}, {-lean, 0, 0});
                kit.Add(Mesh::Box({s.spokeWidth, 0.022f, len}), m);
            }
        }
    }
    kit.Add(Mesh::Cylinder(0.055f, 0.04f, 12), Pose({0, face - s.dish, 0}));
    // A second kit turns the finished wheel as one piece: -90 degrees about Z carries +Y, the
    // face, to +X.
    MeshKit laid;
    laid.Add(*kit.Build(), Pose(Vec3(0.0f), {0, 0, -90}));
    return laid.Build();
}

// ---------------------------------------------------------------- spoilers

enum class Mount { Roof, Deck, Ducktail };
// How a row is read depends on mount and height. Ducktail takes its shape from height and width;
// Roof and Deck with no height become a flat lip; any other row gets uprights, a wing of one or
// more elements and optional endplates.
struct SpoilerStyle {
    Mount mount;
    float height;   // of the uprights
    float width;
    float chord;
    float angle;    // the wing's attack, degrees
    bool endplates;
    int elements;
    int finish;     // 0 paint, 1 black, 2 carbon
};

// The row number is the index in the list AddSpoilers returns and in the object's name, so
// reordering rows changes what an index shows. Too many rows won't compile, but too few will: the
// missing ones become all zeros, a roof lip with no size.
const SpoilerStyle kSpoilers[CarCatalogue::kSpoilers] = {
    {Mount::Roof, 0.00f, 1.30f, 0.14f, 4, false, 1, 0},   // the stock lip
    {Mount::Roof, 0.05f, 1.40f, 0.26f, 8, false, 1, 0},
    {Mount::Deck, 0.24f, 1.50f, 0.30f, 10, true, 1, 1},
    {Mount::Deck, 0.40f, 1.72f, 0.36f, 12, true, 1, 2},
    {Mount::Roof, 0.10f, 1.50f, 0.34f, 10, true, 1, 1},
    {Mount::Ducktail, 0.12f, 1.60f, 0.30f, 0, false, 1, 0},
    {Mount::Deck, 0.14f, 1.60f, 0.24f, 6, false, 1, 0},
    {Mount::Deck, 0.52f, 1.84f, 0.42f, 14, true, 1, 2},
    {Mount::Roof, 0.16f, 1.30f, 0.30f, 12, false, 1, 2},
    {Mount::Deck, 0.30f, 1.40f, 0.22f, 8, true, 1, 0},
    {Mount::Deck, 0.34f, 1.66f, 0.30f, 10, true, 2, 1},
    {Mount::Ducktail, 0.20f, 1.70f, 0.40f, 0, false, 1, 2},
    {Mount::Roof, 0.03f, 1.56f, 0.40f, 2, true, 1, 0},
    {Mount::Deck, 0.20f, 1.80f, 0.28f, 16, false, 2, 2},
    {Mount::Deck, 0.45f, 1.50f, 0.30f, 6, false, 1, 1},
    {Mount::Roof, 0.22f, 1.50f, 0.26f, 14, true, 2, 1},
    {Mount::Deck, 0.10f, 1.76f, 0.46f, 4, true, 1, 0},
    {Mount::Ducktail, 0.08f, 1.50f, 0.20f, 0, false, 1, 1},
    {Mount::Deck, 0.60f, 1.90f, 0.38f, 12, true, 2, 2},
    {Mount::Roof, 0.08f, 1.20f, 0.20f, 20, false, 1, 1},
    {Mount::Deck, 0.28f, 1.60f, 0.34f, 9, true, 2, 0},
};

std::shared_ptr<Mesh> SpoilerMesh(const SpoilerStyle& s) {
    MeshKit kit;
    if (s.mount == Mount::Ducktail) {
        // A kicked-up lip across the tail, drawn as a side profile.
        kit.Add(*SideProfile({{-0.25f, 0}, {0.05f, 0}, {-0.3f, s.height}, {-0.32f, s.height}}, s.width),
                Pose({0, kDeckY - 0.02f, kDeckZ + 0.02f}));
        return kit.Build();
    }
    // The front anchor of the spoiler: 1.15 up and 1.40 back on the roof, 0.68 up and 1.87 back on
    // the deck. The offsets below are added to it, with negative z towards the tail.
    Vec3 base = s.mount == Mount::Roof ? Vec3(0, kRoofY + 0.01f, kRoofRearZ + 0.02f) : Vec3(0, kDeckY, kDeckZ + 0.08f);
    // The lip is centred half a chord behind the anchor, so it grows backwards from there: a chord
    // of 0.14 on the roof runs from about z -1.40 to -1.54.
    if (s.height <= 0.001f) {
        kit.Add(Mesh::Box({s.width, 0.03f, s.chord}), Pose(base + Vec3(0, 0.015f, -s.chord * 0.5f), {s.angle, 0, 0}));
        return kit.Build();
    }
    const float top = s.height;
    for (float side : {-1.0f, 1.0f}) {
        // Uprights stand at a share of the wing's width, further out on the roof than on the deck:
        // a deck wing 1.5 wide has them at x = -0.48 and 0.48.
        float x = side * s.width * (s.mount == Mount::Roof ? 0.42f : 0.32f);
        kit.Add(Mesh::Box({0.04f, top, 0.09f}), Pose(base + Vec3(x, top * 0.5f, -0.1f), {-12, 0, 0}));
        // Endplates close the wing's tips and grow with the number of elements, 0.22 tall for one
        // and 0.28 for two, since a second element sits higher.
        if (s.endplates) {
            kit.Add(Mesh::Box({0.02f, 0.16f + 0.06f * s.elements, s.chord + 0.06f}),
                    Pose(base + Vec3(side * s.width * 0.5f, top + 0.03f, -0.1f - s.chord * 0.3f)));
        }
    }
    // The first element is the main wing. The next is a flap 0.08 higher and 0.1 further back,
    // with 60% of the chord and 8 degrees more angle: a 0.30 chord at 10 degrees gets a 0.18 flap
    // at 18.
    for (int e = 0; e < s.elements; ++e) {
        Vec3 p = base + Vec3(0, top + 0.02f + e * 0.08f, -0.1f - s.chord * 0.3f - e * 0.1f);
        kit.Add(Mesh::RoundedBox({s.width, 0.035f, s.chord * (e ? 0.6f : 1.0f)}, 0.015f, 2), Pose(p, {s.angle + e * 8, 0, 0}));
    }
    return kit.Build();
}

// ---------------------------------------------------------------- decals

std::vector<Vec2> Rect(float z0, float y0, float z1, float y1) { return {{z0, y0}, {z1, y0}, {z1, y1}, {z0, y1}}; }
// A regular polygon of n corners on a circle of radius r, the first at angle start. Four corners
// from 0 make a diamond standing on its point, six from kPi / 6 a hexagon with a corner at the
// top, and 20 pass for a circle.
std::vector<Vec2> Poly(Vec2 c, float r, int n, float start = 0) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = start + 2 * kPi * i / n;
        out.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}
// Corners alternate between the outer and inner radius, beginning with a tip straight up. Five
// points give ten corners 36 degrees apart.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * i / points;
        out.push_back(c + Vec2(std::cos(a), std::sin(a)) * (i % 2 ? inner : outer));
    }
    return out;
}
// slant shifts just the top edge along z, so a negative value leans the bar towards the tail.
std::vector<Vec2> Parallelogram(float z, float y0, float y1, float w, float slant) {
    return {{z, y0}, {z + w, y0}, {z + w + slant, y1}, {z + slant, y1}};
}

// A style with no shapes is a blank decal; its material is null, and AddDecals checks for both.
struct DecalStyle {
    std::vector<std::vector<Vec2>> shapes;  // side view outlines, z along the car
    const char* material;
    Vec3 colour;
};

std::vector<DecalStyle> DecalStyles() {
    // The entries start out value-initialised, with no shapes and a null material. Index 0 is left
    // that way as the car without a decal. The assignments below reach index 21 unchecked, so
    // kDecals must be at least 22.
    std::vector<DecalStyle> d(CarCatalogue::kDecals);
    d[1] = {{Rect(-1.9f, 0.44f, 1.95f, 0.52f)}, "DecalBlack", {0.05f, 0.05f, 0.05f}};
    d[2] = {{Rect(-1.9f, 0.47f, 1.95f, 0.53f), Rect(-1.9f, 0.40f, 1.95f, 0.44f)}, "DecalWhite", {0.96f, 0.96f, 0.96f}};
    // Door-side shapes keep between the arches (z -0.85..0.85) or above them (y over 0.38).
    d[3] = {{{{0.8f, 0.08f}, {0.8f, 0.5f}, {0.3f, 0.52f}, {0.05f, 0.4f}, {-0.15f, 0.48f}, {-0.4f, 0.3f}, {-0.6f, 0.4f},
              {-0.85f, 0.2f}, {-0.5f, 0.16f}, {-0.7f, 0.06f}, {0.0f, 0.12f}, {0.2f, 0.06f}}},
            "DecalOrange", {1.0f, 0.45f, 0.05f}};
    d[4] = {{{{0.6f, 0.52f}, {0.0f, 0.3f}, {0.2f, 0.3f}, {-0.5f, 0.04f}, {-0.05f, 0.22f}, {-0.25f, 0.22f}, {0.3f, 0.52f}}},
            "DecalYellow", {1.0f, 0.85f, 0.05f}};
    d[5] = {{Star({0.0f, 0.28f}, 0.24f, 0.1f, 5)}, "DecalWhite", {0.96f, 0.96f, 0.96f}};
    d[6] = {{Poly({0.0f, 0.28f}, 0.24f, 20)}, "DecalWhite", {0.96f, 0.96f, 0.96f}};
    {
        DecalStyle s{{}, "DecalRed", {0.85f, 0.05f, 0.05f}};
        // Three arrowheads 0.35 apart, with tips at z 0.5, 0.15 and -0.2. The tip is the foremost
        // point and the arms trail 0.32 behind it, so they point the way the car drives.
        for (int i = 0; i < 3; ++i) {
            float z = 0.5f - i * 0.35f;
            s.shapes.push_back({{z, 0.28f}, {z - 0.18f, 0.5f}, {z - 0.32f, 0.5f}, {z - 0.14f, 0.28f}, {z - 0.32f, 0.06f}, {z - 0.18f, 0.06f}});
        }
        d[7] = s;
    }
    {
        DecalStyle s{{}, "DecalBlack", {0.05f, 0.05f, 0.05f}};
        std::vector<Vec2> zig;
        // One closed outline: the upper edge from tail to nose, then the lower edge back. Both
        // loops use the same parity test, with the lower edge 0.06 down, so the zigzag keeps an
        // even thickness. Running the second loop forwards would make the outline cross itself.
        for (int i = 0; i <= 8; ++i) zig.push_back({-1.6f + i * 0.4f, i % 2 ? 0.5f : 0.42f});
        for (int i = 8; i >= 0; --i) zig.push_back({-1.6f + i * 0.4f, i % 2 ? 0.44f : 0.36f});
        s.shapes.push_back(zig);
        d[8] = s;
    }
    {
        DecalStyle s{{}, "DecalBlack", {0.05f, 0.05f, 0.05f}};
        for (int i = 0; i < 8; ++i) {
            float z = -0.8f + i * 0.2f;
            float y = i % 2 ? 0.42f : 0.32f;
            s.shapes.push_back(Rect(z, y, z + 0.1f, y + 0.1f));
        }
        d[9] = s;
    }
    {
        DecalStyle s{{}, "DecalBlue", {0.10f, 0.30f, 0.90f}};
        // Three ramps that rise towards the front, each 0.12 taller than the one behind: heights
        // 0.15, 0.27 and 0.39.
        for (int i = 0; i < 3; ++i) {
            float z = -0.9f + i * 0.55f, h = 0.15f + 0.12f * i;
            s.shapes.push_back({{z, 0.04f}, {z + 0.45f, 0.04f}, {z + 0.45f, 0.04f + h}});
        }
        d[10] = s;
    }
    {
        std::vector<Vec2> wave;
        // Both edges use the same sine phase, so the ribbon stays 0.07 wide along its length as it
        // waves. As with the zigzag, the lower edge is walked backwards to close the outline.
        for (int i = 0; i <= 16; ++i) wave.push_back({-1.8f + i * 0.225f, 0.5f + 0.04f * std::sin(i * 0.9f)});
        for (int i = 16; i >= 0; --i) wave.push_back({-1.8f + i * 0.225f, 0.43f + 0.04f * std::sin(i * 0.9f)});
        d[11] = {{wave}, "DecalCyan", {0.1f, 0.8f, 0.9f}};
    }
    d[12] = {{Poly({0.0f, 0.28f}, 0.22f, 4)}, "DecalYellow", {1.0f, 0.85f, 0.05f}};
    {
        // Starts and ends on the 0.05 base line with seven alternating points between, which
        // closes the saw teeth along a flat bottom.
        std::vector<Vec2> saw{{-0.85f, 0.05f}};
        for (int i = 0; i < 7; ++i) saw.push_back({-0.75f + i * 0.25f, i % 2 ? 0.14f : 0.24f});
        saw.push_back({0.85f, 0.05f});
        d[13] = {{saw}, "DecalBlack", {0.05f, 0.05f, 0.05f}};
    }
    d[14] = {{Star({-0.1f, 0.28f}, 0.25f, 0.14f, 8)}, "DecalRed", {0.85f, 0.05f, 0.05f}};
    {
        DecalStyle s{{}, "DecalWhite", {0.96f, 0.96f, 0.96f}};
        for (int i = 0; i < 4; ++i) s.shapes.push_back(Parallelogram(-0.6f + i * 0.3f, 0.06f, 0.5f, 0.12f, -0.2f));
        d[15] = s;
    }
    d[16] = {{Poly({0.0f, 0.28f}, 0.22f, 6, kPi / 6)}, "DecalGreen", {0.1f, 0.75f, 0.2f}};
    {
        DecalStyle s{{}, "DecalBlack", {0.05f, 0.05f, 0.05f}};
        const float widths[] = {0.02f, 0.05f, 0.02f, 0.03f, 0.06f, 0.02f, 0.04f, 0.02f, 0.05f};
        float z = -0.45f;
        // z moves on by the bar's own width plus a fixed 0.035 gap, so bars of different widths
        // keep even spaces. The nine bars run from z -0.45 to 0.14.
        for (float w : widths) {
            s.shapes.push_back(Rect(z, 0.1f, z + w, 0.42f));
            z += w + 0.035f;
        }
        d[17] = s;
    }
    d[18] = {{{{0.7f, 0.28f}, {0.3f, 0.5f}, {0.3f, 0.38f}, {-0.7f, 0.38f}, {-0.7f, 0.18f}, {0.3f, 0.18f}, {0.3f, 0.06f}}},
             "DecalYellow", {1.0f, 0.85f, 0.05f}};
    {
        DecalStyle s{{}, "DecalPink", {1.0f, 0.2f, 0.6f}};
        for (int i = 0; i < 9; ++i) s.shapes.push_back(Poly({-0.8f + i * 0.2f, 0.46f}, 0.045f, 10));
        d[19] = s;
    }
    {
        DecalStyle s{{}, "DecalRed", {0.85f, 0.05f, 0.05f}};
        // Seven rays share one corner. Each has a slot of kPi / 7, about 25.7 degrees, and fills
        // half of it, which leaves the gaps. The 0.05 radian offset lifts the first ray clear of
        // the horizontal.
        for (int i = 0; i < 7; ++i) {
            float a0 = kPi * (i / 7.0f) + 0.05f, a1 = a0 + kPi / 14;
            Vec2 c{-0.4f, 0.05f};
            s.shapes.push_back({c, c + Vec2(std::cos(a1), std::sin(a1)) * 0.5f, c + Vec2(std::cos(a0), std::sin(a0)) * 0.5f});
        }
        d[20] = s;
    }
    d[21] = {{{{-0.05f, 0.05f}, {0.05f, 0.05f}, {0.05f, 0.22f}, {0.2f, 0.22f}, {0.2f, 0.32f}, {0.05f, 0.32f}, {0.05f, 0.5f},
               {-0.05f, 0.5f}, {-0.05f, 0.32f}, {-0.2f, 0.32f}, {-0.2f, 0.22f}, {-0.05f, 0.22f}}},
             "DecalBlue", {0.10f, 0.30f, 0.90f}};
    return d;
}

// ---------------------------------------------------------------- details and detail-ons

using Pieces = std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>>;

// An empty list still gives a bare object, which is how index 0 of the details stands for "nothing
// fitted" while the indices stay in line. One piece is rendered by the object itself, several by
// numbered children.
GameObject* AddPieces(GameObject& parent, const std::string& name, const Pieces& pieces, bool shown) {
    GameObject* o = GameObject::Create(name, &parent);
    if (pieces.size() == 1) {
        o->AddComponent<MeshRenderer>(pieces[0].first, pieces[0].second);
    } else {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            GameObject* piece = GameObject::Create(name + "_" + std::to_string(i), o);
            piece->AddComponent<MeshRenderer>(pieces[i].first, pieces[i].second);
        }
    }
    o->SetActive(shown);
    return o;
}

// Adds m at p and again on the other side of the car. Mirroring across x = 0 keeps the turn about
// X and reverses those about Y and Z, so {0, 20, 8} becomes {0, -20, -8}. The mesh itself is not
// mirrored, so it should be symmetric left to right.
void BothSides(MeshKit& kit, const std::shared_ptr<Mesh>& m, const Vec3& p, const Vec3& e = Vec3(0.0f)) {
    kit.Add(m, Pose(p, e));
    kit.Add(m, Pose({-p.x, p.y, p.z}, {e.x, -e.y, -e.z}));
}

// Builds one detail as a single mesh with one material. A case that sets mat to paint passes on
// whatever it was given: AddDetails gives null, and so can tell later which pieces need the car's
// own body material. Index 0 and unknown numbers return an empty list.
Pieces DetailPieces(int i, const std::shared_ptr<Material>& paint) {
    MeshKit k;
    std::shared_ptr<Material> mat = Black();
    auto box = [&](Vec3 size, Vec3 p, Vec3 e = Vec3(0.0f)) { k.Add(Mesh::Box(size), Pose(p, e)); };
    // Shared by the bonnet scoops: sunk 0.02 below the bonnet line, so no gap shows under the
    // edge, and turned half round to face the other way from a plain wedge.
    auto scoop = [&](float w, float h, float len, float x) {
        k.Add(Mesh::Wedge({w, h, len}), Pose({x, kBonnetY - 0.02f, 1.35f}, {0, 180, 0}));
    };
    switch (i) {
        case 1: scoop(0.5f, 0.1f, 0.5f, 0); mat = paint; break;
        case 2: scoop(0.7f, 0.18f, 0.7f, 0); break;
        case 3:
            // Two crossbars over a pair of side rails. The rails are 1.4 long and centred at z
            // -0.55, so they reach from 0.15 to -1.25 and carry the bars at -0.2 and -0.9.
            for (float z : {-0.2f, -0.9f}) box({1.4f, 0.04f, 0.05f}, {0, kRoofY + 0.09f, z});
            BothSides(k, Mesh::Box({0.05f, 0.06f, 1.4f}), {0.62f, kRoofY + 0.04f, -0.55f});
            break;
        case 4: BothSides(k, Mesh::Box({0.08f, 0.12f, 2.0f}), {0.9f, -0.08f, 0}); mat = paint; break;
        // Case 19 repeats this shape in carbon; a change to the size here needs making there too
        // if the two are to stay alike.
        case 5: BothSides(k, Mesh::Box({0.1f, 0.1f, 2.05f}), {0.91f, -0.09f, 0}); break;
        case 6:
            for (float x : {-0.3f, 0.3f}) for (int s = 0; s < 3; ++s) box({0.22f, 0.02f, 0.04f}, {x, kBonnetY + 0.02f, 1.2f + s * 0.08f});
            break;
        case 7: k.Add(Mesh::RoundedBox({0.7f, 0.22f, 1.5f}, 0.1f, 2), Pose({0, kRoofY + 0.15f, -0.6f})); break;
        case 8:
            k.Add(Mesh::Cylinder(0.05f, 0.7f, 8), Pose({0.86f, 0.75f, 1.05f}));
            k.Add(Mesh::Box({0.12f, 0.1f, 0.14f}), Pose({0.86f, 1.12f, 1.05f}));
            break;
        case 9:
            for (float z : {1.3f, -1.3f}) BothSides(k, Mesh::Box({0.08f, 0.08f, 1.0f}), {0.92f, 0.34f, z});
            break;
        case 10: k.Add(Mesh::Wedge({0.45f, 0.12f, 0.5f}), Pose({0, kRoofY + 0.02f, -0.1f}, {0, 180, 0})); mat = paint; break;
        case 11: scoop(0.3f, 0.1f, 0.45f, -0.28f); scoop(0.3f, 0.1f, 0.45f, 0.28f); break;
        case 12:
            BothSides(k, Mesh::Box({0.04f, 0.04f, 1.5f}), {0.6f, kRoofY + 0.07f, -0.6f});
            for (float z : {0.1f, -1.3f}) BothSides(k, Mesh::Box({0.04f, 0.07f, 0.04f}), {0.6f, kRoofY + 0.03f, z});
            mat = Chrome();
            break;
        case 13:
            for (int f = 0; f < 5; ++f) box({0.02f, 0.14f, 0.28f}, {-0.5f + f * 0.25f, -0.13f, -2.05f});
            break;
        case 14: BothSides(k, Mesh::Box({0.18f, 0.02f, 0.12f}), {0.78f, 0.02f, 2.17f}, {0, 20, 8}); break;
        case 15:
            for (int g = 0; g < 3; ++g) BothSides(k, Mesh::Box({0.02f, 0.2f, 0.03f}), {0.905f, 0.22f, 1.78f - g * 0.07f}, {0, 0, 0});
            break;
        case 16: k.Add(Mesh::RoundedBox({0.8f, 0.1f, 0.9f}, 0.05f, 2), Pose({0, kBonnetY, 1.45f}, {-3, 0, 0})); mat = paint; break;
        case 17:
            // A tray with a floor, two sides and a front edge at z 0.1, where the floor ends; the
            // tail end is open.
            box({1.3f, 0.03f, 1.4f}, {0, kRoofY + 0.12f, -0.6f});
            BothSides(k, Mesh::Box({0.04f, 0.1f, 1.4f}), {0.65f, kRoofY + 0.17f, -0.6f});
            box({1.3f, 0.1f, 0.04f}, {0, kRoofY + 0.17f, 0.1f});
            break;
        case 18:
            // Five slats, each 0.08 lower and further back than the last, from y 1.04 at z -1.55
            // to y 0.72 at z -1.87. They follow the slope between the roof's rear edge and the
            // deck.
            for (int l = 0; l < 5; ++l) box({1.3f, 0.02f, 0.05f}, {0, 1.04f - l * 0.08f, -1.55f - l * 0.08f}, {-40, 0, 0});
            break;
        case 19: BothSides(k, Mesh::Box({0.1f, 0.1f, 2.05f}), {0.91f, -0.09f, 0}); mat = Carbon(); break;
        case 20:
            for (float z : {1.3f, -1.3f}) BothSides(k, Mesh::RoundedBox({0.14f, 0.2f, 1.1f}, 0.06f, 2), {0.9f, 0.3f, z});
            mat = paint;
            break;
        default: return {};
    }
    return {{k.Build(), mat}};
}

// Works like DetailPieces but sorts geometry into two kits, because a renderer here takes one
// material: k for the solid part and lamps for what glows. No piece takes the body paint, so the
// result can be shared between cars as it is.
Pieces DetailOnPieces(int i) {
    MeshKit k, lamps;
    std::shared_ptr<Material> mat = Black();
    std::shared_ptr<Material> lampMat = PartMaterial("PartLamp", MaterialKind::Emissive, {1.0f, 0.97f, 0.85f, 1});
    auto box = [&](MeshKit& kit, Vec3 size, Vec3 p, Vec3 e = Vec3(0.0f)) { kit.Add(Mesh::Box(size), Pose(p, e)); };
    auto tube = [&](MeshKit& kit, float r, float len, Vec3 p, Vec3 e) { kit.Add(Mesh::Cylinder(r, len, 8), Pose(p, e)); };
    switch (i) {
        case 1:
            box(k, {1.3f, 0.08f, 0.1f}, {0, kRoofY + 0.08f, 0.05f});
            for (int l = 0; l < 4; ++l) box(lamps, {0.22f, 0.05f, 0.02f}, {-0.45f + l * 0.3f, kRoofY + 0.08f, 0.11f});
            break;
        case 2:
        // Both numbers build the same bar, two cross tubes joined by two struts, and differ in
        // finish: 2 stays black and 3 turns chrome. The 90 degrees about Z lay a tube across the
        // car.
        case 3:
            tube(k, 0.035f, 1.3f, {0, 0.1f, 2.35f}, {0, 0, 90});
            tube(k, 0.035f, 0.9f, {0, 0.4f, 2.3f}, {0, 0, 90});
            for (float x : {-0.35f, 0.35f}) tube(k, 0.035f, 0.55f, {x, 0.22f, 2.32f}, {-10, 0, 0});
            if (i == 3) mat = Chrome();
            break;
        case 4: box(k, {1.75f, 0.03f, 0.18f}, {0, -0.13f, 2.18f}); break;
        case 5:
            // The lens is centred 0.045 ahead of the housing. The housing's front face is at z
            // 0.16 and the lens reaches 0.175, so it stands proud instead of being hidden inside.
            for (float x : {-0.45f, 0.45f}) {
                tube(k, 0.09f, 0.08f, {x, kRoofY + 0.1f, 0.12f}, {90, 0, 0});
                tube(lamps, 0.075f, 0.02f, {x, kRoofY + 0.1f, 0.165f}, {90, 0, 0});
            }
            break;
        case 6: box(k, {1.45f, 0.03f, 0.22f}, {0, kRoofY - 0.01f, 0.22f}, {-8, 0, 0}); break;
        case 7:
            mat = Chrome();
            for (float side : {-1.0f, 1.0f}) k.Add(Mesh::RoundedBox({0.1f, 0.08f, 0.16f}, 0.04f, 2), Pose({side * 0.98f, 0.74f, 0.9f}));
            break;
        case 8: tube(k, 0.008f, 0.9f, {-0.7f, kRoofY + 0.45f, -1.3f}, {-8, 0, 0}); break;
        case 9:
            mat = Colour("PartRed", 0.85f, 0.06f, 0.06f);
            k.Add(Mesh::Torus(0.05f, 0.012f, 10, 4), Pose({0.55f, -0.02f, 2.24f}, {90, 0, 0}));
            break;
        case 10:
            mat = Chrome();
            for (float x : {-0.2f, 0.2f}) k.Add(Mesh::Cone(0.06f, 0.3f, 8), Pose({x, kRoofY + 0.06f, 0.0f}, {90, 0, 0}));
            break;
        case 11:
            mat = PartMaterial("PartAmberGlass", MaterialKind::Opaque, {1.0f, 0.8f, 0.1f, 1}, 0.9f);
            for (float x : {-0.62f, 0.62f}) box(k, {0.4f, 0.14f, 0.02f}, {x, 0.44f, 2.16f});
            break;
        case 12:
            // Two discs on one axis; the smaller is 0.02 thicker and so shows as a raised hub on
            // both faces.
            tube(k, 0.3f, 0.2f, {0, 0.32f, -2.3f}, {90, 0, 0});
            tube(k, 0.2f, 0.22f, {0, 0.32f, -2.3f}, {90, 0, 0});
            break;
        case 13:
            for (float x : {-0.3f, 0.3f}) {
                tube(k, 0.08f, 0.08f, {x, kBonnetY + 0.1f, 1.7f}, {90, 0, 0});
                tube(lamps, 0.065f, 0.02f, {x, kBonnetY + 0.1f, 1.745f}, {90, 0, 0});
            }
            break;
        case 14:
            for (int b = 0; b < 4; ++b) tube(k, 0.02f, 0.9f, {0, 0.0f + b * 0.07f, 2.25f}, {0, 0, 90});
            break;
        case 15:
            mat = Colour("PartTaxiYellow", 1.0f, 0.8f, 0.05f);
            k.Add(Mesh::RoundedBox({0.5f, 0.16f, 0.2f}, 0.05f, 2), Pose({0, kRoofY + 0.1f, -0.4f}));
            break;
        case 16:
            mat = Chrome();
            BothSides(k, Mesh::Cylinder(0.035f, 1.9f, 8), {0.98f, -0.15f, 0}, {90, 0, 0});
            break;
        case 17: mat = Colour("PartRed", 0.85f, 0.06f, 0.06f); box(k, {1.8f, 0.025f, 0.12f}, {0, -0.13f, 2.17f}); break;
        case 18:
            for (float z : {0.8f, -1.8f}) BothSides(k, Mesh::Box({0.22f, 0.22f, 0.02f}), {0.72f, -0.2f, z});
            break;
        case 19:
            box(k, {0.9f, 0.06f, 0.06f}, {0, -0.05f, 2.21f});
            for (int l = 0; l < 5; ++l) box(lamps, {0.12f, 0.035f, 0.02f}, {-0.36f + l * 0.18f, -0.05f, 2.245f});
            break;
        case 20: {
            // The two halves glow in different colours and need separate materials, so this case
            // returns its own pair of pieces and skips the common ending.
            mat = Colour("PartBlue", 0.1f, 0.25f, 0.9f);
            MeshKit red;
            box(k, {0.45f, 0.1f, 0.22f}, {0.24f, kRoofY + 0.08f, -0.4f});
            box(red, {0.45f, 0.1f, 0.22f}, {-0.24f, kRoofY + 0.08f, -0.4f});
            return {{k.Build(), PartMaterial("PartBeaconBlue", MaterialKind::Emissive, {0.15f, 0.3f, 1.0f, 1})},
                    {red.Build(), PartMaterial("PartBeaconRed", MaterialKind::Emissive, {1.0f, 0.1f, 0.1f, 1})}};
        }
        default: return {};
    }
    Pieces out{{k.Build(), mat}};
    // Added only when a case put something in it; an empty lamp mesh would otherwise turn a
    // one-piece part into a parent with children.
    if (!lamps.empty()) out.push_back({lamps.Build(), lampMat});
    return out;
}

// ---------------------------------------------------------------- exhausts

enum class Tip { Round, Oval, Square, Hex, Rolled, Slash };
enum class Layout { Left, Right, Both, Centre, Quad, Side };
// radius and length describe one tip; layout decides how many there are and where. The material
// name is a cache key here too, so rows with the same name must agree on colour.
struct ExhaustStyle {
    Tip tip;
    Layout layout;
    float radius;
    float length;
    const char* material;
    Vec3 colour;
};

const ExhaustStyle kExhausts[CarCatalogue::kExhausts] = {
    {Tip::Round, Layout::Left, 0.035f, 0.12f, "TipSteel", {0.55f, 0.56f, 0.58f}},
    {Tip::Round, Layout::Both, 0.045f, 0.16f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Oval, Layout::Both, 0.045f, 0.14f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Square, Layout::Both, 0.05f, 0.12f, "TipBlack", {0.08f, 0.08f, 0.08f}},
    {Tip::Round, Layout::Quad, 0.038f, 0.14f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Hex, Layout::Centre, 0.07f, 0.14f, "TipTitanium", {0.45f, 0.5f, 0.75f}},
    {Tip::Round, Layout::Right, 0.075f, 0.2f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Rolled, Layout::Both, 0.05f, 0.18f, "TipGold", {0.85f, 0.66f, 0.22f}},
    {Tip::Slash, Layout::Both, 0.05f, 0.2f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Round, Layout::Side, 0.05f, 0.25f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Oval, Layout::Centre, 0.06f, 0.14f, "TipBlack", {0.08f, 0.08f, 0.08f}},
    {Tip::Square, Layout::Quad, 0.035f, 0.12f, "TipTitanium", {0.45f, 0.5f, 0.75f}},
    {Tip::Hex, Layout::Both, 0.05f, 0.15f, "TipBlack", {0.08f, 0.08f, 0.08f}},
    {Tip::Rolled, Layout::Centre, 0.08f, 0.16f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Round, Layout::Both, 0.065f, 0.22f, "TipBlack", {0.08f, 0.08f, 0.08f}},
    {Tip::Slash, Layout::Quad, 0.035f, 0.16f, "TipTitanium", {0.45f, 0.5f, 0.75f}},
    {Tip::Oval, Layout::Side, 0.045f, 0.22f, "TipGold", {0.85f, 0.66f, 0.22f}},
    {Tip::Square, Layout::Centre, 0.07f, 0.12f, "TipChrome", {0.9f, 0.91f, 0.94f}},
    {Tip::Rolled, Layout::Quad, 0.036f, 0.15f, "TipGold", {0.85f, 0.66f, 0.22f}},
    {Tip::Hex, Layout::Side, 0.05f, 0.2f, "TipTitanium", {0.45f, 0.5f, 0.75f}},
    {Tip::Round, Layout::Centre, 0.1f, 0.2f, "TipChrome", {0.9f, 0.91f, 0.94f}},
};

// Adds one pipe to metal and its dark mouth to soot. The matrices apply from right to left: the
// mesh is laid along +Z from 0 to len, stretched, then turned by yaw and moved to end. So the pipe
// begins at end and its mouth is len further along the turned direction.
void AddTip(MeshKit& metal, MeshKit& soot, const ExhaustStyle& s, Vec3 end, float yaw) {
    const float r = s.radius, len = s.length;
    // Pipes run along Z, ending at `end`, facing backwards (or sideways for side exits).
    Mat4 base = Pose(end, {0, yaw, 0});
    Vec3 scale(1.0f);
    // The stretch comes before the yaw, so it widens the pipe across its own axis whichever way it
    // faces: a radius of 0.045 becomes 0.072 to each side.
    if (s.tip == Tip::Oval) scale = Vec3(1.6f, 1.0f, 1.0f);
    std::shared_ptr<Mesh> body;
    switch (s.tip) {
        case Tip::Square: body = Mesh::Box({r * 2, r * 2, len}); break;
        case Tip::Hex: body = Mesh::Cylinder(r, len, 6); break;
        default: body = Mesh::Cylinder(r, len, 12); break;
    }
    // Cylinders stand along Y and need 90 degrees about X to lie along Z; the box is already built
    // that way. A slash tip stops 15 degrees short and so sits tilted.
    Mat4 along = s.tip == Tip::Square ? Pose({0, 0, len * 0.5f}) : Pose({0, 0, len * 0.5f}, {90, 0, 0});
    if (s.tip == Tip::Slash) along = Pose({0, 0, len * 0.5f}, {90 - 15, 0, 0});
    metal.Add(*body, base * glm::scale(Mat4(1.0f), scale) * along);
    if (s.tip == Tip::Rolled) metal.Add(Mesh::Torus(r, r * 0.22f, 14, 5), base * glm::scale(Mat4(1.0f), scale) * Pose({0, 0, len}, {90, 0, 0}));
    // A black disc of 80% of the radius, set just beyond the mouth so that it isn't hidden by the
    // pipe's end; it makes the solid pipe look hollow.
    soot.Add(Mesh::Cylinder(r * 0.8f, 0.01f, 10), base * glm::scale(Mat4(1.0f), scale) * Pose({0, 0, len + 0.002f}, {90, 0, 0}));
}

Pieces ExhaustPieces(const ExhaustStyle& s) {
    MeshKit metal, soot;
    const float y = -0.06f, z = kRearZ - 0.02f;
    // Tips point backwards: a pipe built along +Z turned half round ends behind the bumper.
    auto back = [&](float x, float dy = 0) { AddTip(metal, soot, s, {x, y + dy, z + s.length * 0.6f}, 180); };
    switch (s.layout) {
        case Layout::Left: back(-0.5f); break;
        case Layout::Right: back(0.5f); break;
        case Layout::Both: back(-0.55f); back(0.55f); break;
        // The pair sits 1.1 radii either side of the middle, so round tips of radius 0.07 leave a
        // gap of 0.014.
        case Layout::Centre: back(-s.radius * 1.1f); back(s.radius * 1.1f); break;
        case Layout::Quad:
            for (float x : {-0.62f, -0.5f, 0.5f, 0.62f}) back(x);
            break;
        case Layout::Side:
            // side * 90 turns the pipe outwards on its own side. It starts at 0.8 from the centre,
            // so a length of 0.25 ends at 1.05, beyond the body's half width of 0.9.
            for (float side : {-1.0f, 1.0f}) AddTip(metal, soot, s, {side * (kHalfWidth - 0.1f), -0.14f, 0.55f}, side * 90);
            break;
    }
    return {{metal.Build(), PartMaterial(s.material, MaterialKind::Opaque, Vec4(s.colour, 1), 0.85f)}, {soot.Build(), Soot()}};
}

// ---------------------------------------------------------------- covers

std::uint32_t Hash(int x, int y, int seed) {
    // Mixes a grid cell and a seed into a repeatable value: the same inputs give the same pattern
    // on each run. The casts to unsigned make overflow wrap in a defined way, and the shifts bring
    // high bits down, since callers use the low ones.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Smooth noise from 0 to 1: the four surrounding grid values are blended with eased weights, so
// cells join without creases. A fraction of 0.25 gives a weight of about 0.16. The wrap lets u * 8
// or u * 16 repeat cleanly over a tile.
float Noise(float x, float y, int seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto v = [&](int a, int b) { return (Hash(a & 7, b & 7, seed) & 0xffff) / 65535.0f; };  // wraps every 8 cells
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return Lerp(Lerp(v(xi, yi), v(xi + 1, yi), sx), Lerp(v(xi, yi + 1), v(xi + 1, yi + 1), sx), sy);
}

// Mostly light patterns, so the paint still shows through them.
Vec3 CoverTexel(int style, float u, float v) {
    const Vec3 white(1.0f), grey(0.55f), dark(0.22f);
    // True for the first duty share of each unit of t: with a duty of 0.5, t = 1.2 is inside and t
    // = 1.7 is not. Multiplying u or v by a whole number puts whole bands on the tile, so stripes
    // carry on across a repeat.
    auto band = [](float t, float duty) { return t - std::floor(t) < duty; };
    switch (style) {
        case 1: return band(v * 6, 0.5f) ? white : grey;
        case 2: return band((u + v) * 6, 0.5f) ? white : dark;
        case 3: return (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 ? white : dark;
        case 4: {
            // A coarse and a finer layer weighted 0.6 and 0.4, so n stays within 0 to 1. The
            // thresholds then cut it into three colours of camouflage.
            float n = Noise(u * 8, v * 8, 4) * 0.6f + Noise(u * 16, v * 16, 9) * 0.4f;
            return n < 0.4f ? Vec3(0.35f, 0.42f, 0.25f) : n < 0.55f ? Vec3(0.55f, 0.5f, 0.35f) : Vec3(0.8f, 0.78f, 0.65f);
        }
        case 5: {
            // The flame line wavers between 0.2 and 0.7. Its waves make 3 and 7 full cycles across
            // u, so it joins up sideways; below it comes a 0.1 strip of orange, then yellow.
            float edge = 0.45f + 0.15f * std::sin(u * 2 * kPi * 3) + 0.1f * std::sin(u * 2 * kPi * 7);
            if (v < edge - 0.1f) return Vec3(1.0f, 0.85f, 0.2f);
            if (v < edge) return Vec3(1.0f, 0.35f, 0.05f);
            return white;
        }
        case 6: {
            int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 16);
            // Cells are grouped in 2 by 2 blocks that alternate the direction of shading, as
            // threads going over and under. The sine brightens each strip from 0.12 at its edges
            // to 0.30 in the middle.
            bool weave = ((cu / 2) + (cv / 2)) % 2;
            float f = weave ? u * 16 - cu : v * 16 - cv;
            return Vec3(0.12f + 0.18f * std::sin(f * kPi));
        }
        case 7: {
            float fu = u * 8 - std::floor(u * 8) - 0.5f, fv = v * 8 - std::floor(v * 8) - 0.5f;
            return fu * fu + fv * fv < 0.09f ? dark : white;
        }
        case 8: {
            // The second term swings between 0 and 1 across a column and pushes the bands up and
            // down by a full period, which bends the stripes into chevrons.
            float t = v * 8 + std::abs(u * 8 - std::floor(u * 8) - 0.5f) * 2;
            return band(t, 0.5f) ? white : grey;
        }
        case 9: {
            float fu = u * 6 - std::floor(u * 6), fv = v * 6 - std::floor(v * 6);
            return (fu < 0.08f || fv < 0.08f) ? dark : white;
        }
        case 10: return Vec3(0.35f + 0.65f * v);
        case 11: {
            float t = u * 5 + Noise(u * 8, v * 8, 11) * 1.5f;
            return band(t, 0.3f) ? Vec3(0.1f) : Vec3(1.0f, 0.65f, 0.2f);
        }
        case 12: return band(v * 5 + 0.15f * std::sin(u * 2 * kPi * 4), 0.5f) ? white : Vec3(0.5f, 0.7f, 0.95f);
        case 13: {
            float fu = std::abs(u * 4 - std::floor(u * 4) - 0.5f), fv = std::abs(v * 4 - std::floor(v * 4) - 0.5f);
            return fu + fv < 0.5f ? white : grey;
        }
        case 14: {
            int row = static_cast<int>(v * 8);
            // Odd rows shift by half a brick. The mortar test takes the first 6% of a brick's
            // width and the first 10% of a row's height.
            float fu = u * 4 + (row % 2) * 0.5f;
            return (fu - std::floor(fu) < 0.06f || v * 8 - row < 0.1f) ? Vec3(0.8f) : Vec3(0.75f, 0.3f, 0.2f);
        }
        case 15: {
            float fu = u * 4 - std::floor(u * 4) - 0.5f, fv = v * 4 - std::floor(v * 4) - 0.5f;
            return band(std::sqrt(fu * fu + fv * fv) * 8, 0.5f) ? white : grey;
        }
        case 16: {
            bool a = band(u * 4, 0.3f), b = band(v * 4, 0.3f);
            return a && b ? Vec3(0.5f, 0.1f, 0.1f) : (a || b) ? Vec3(0.8f, 0.3f, 0.3f) : white;
        }
        case 17: {
            std::uint32_t h = Hash(static_cast<int>(u * 16), static_cast<int>(v * 16), 17) % 3;
            return h == 0 ? Vec3(0.3f, 0.35f, 0.4f) : h == 1 ? Vec3(0.6f, 0.65f, 0.7f) : white;
        }
        case 18: {
            float n = Noise(u * 8, v * 8, 18);
            return n > 0.7f ? Vec3(0.15f, 0.1f, 0.05f) : n > 0.6f ? Vec3(0.6f, 0.4f, 0.15f) : Vec3(1.0f, 0.85f, 0.5f);
        }
        case 19: {
            float fu = u * 8 - std::floor(u * 8), fv = v * 8 - std::floor(v * 8);
            // Squared distance from the middle of the cell's v = 0 edge. Keeping radii between
            // about 0.42 and 0.5 draws a half ring in each cell, which together look like scales.
            float ring = (fu - 0.5f) * (fu - 0.5f) + fv * fv;
            return ring < 0.25f && ring > 0.18f ? dark : white;
        }
        case 20: {
            // The line where noise crosses 0.5 winds across the tile; colouring a narrow margin on
            // both sides of it draws thin branching veins.
            float n = std::abs(Noise(u * 8, v * 8, 20) - 0.5f);
            return n < 0.04f ? Vec3(0.3f, 0.6f, 1.0f) : white;
        }
        default: return white;
    }
}

std::vector<Image> MakeCovers() {
    std::vector<Image> out;
    constexpr int kSize = 64;
    // Starts at 1 because style 0 has no image; CoverTextures puts a null in its place. Image n is
    // therefore at out[n - 1].
    for (int style = 1; style < CarCatalogue::kCovers; ++style) {
        Image img(kSize, kSize);
        img.wrapRepeat = true;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Sampling at texel centres keeps u and v between about 0.008 and 0.992, so the
                // integer casts in CoverTexel stay within their cells. The clamp keeps the
                // conversion to a byte within range.
                Vec3 c = glm::clamp(CoverTexel(style, (x + 0.5f) / kSize, (y + 0.5f) / kSize), Vec3(0.0f), Vec3(1.0f));
                std::uint8_t* p = img.Pixel(x, y);
                p[0] = static_cast<std::uint8_t>(c.r * 255);
                p[1] = static_cast<std::uint8_t>(c.g * 255);
                p[2] = static_cast<std::uint8_t>(c.b * 255);
                p[3] = 255;
            }
        }
        out.push_back(std::move(img));
    }
    return out;
}

}  // namespace

RimLook RimLookOf(int style) {
    // A number outside the table falls back to the stock rim.
    const RimStyle& s = kRimStyles[style >= 0 && style < CarCatalogue::kRimStyles ? style : 0];
    return {s.spokes, s.twin, s.colour};
}

const DecalLook& DecalLookOf(int decal) {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. An out-of-range number gives entry 0, the blank decal.
    static const std::vector<DecalLook> looks = [] {
        std::vector<DecalLook> out;
        for (const DecalStyle& d : DecalStyles()) out.push_back({d.shapes, d.colour});
        return out;
    }();
    return looks[static_cast<std::size_t>(decal >= 0 && decal < CarCatalogue::kDecals ? decal : 0)];
}

std::shared_ptr<Material> PartMaterial(const char* name, MaterialKind kind, const Vec4& colour, float gloss) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    // Only the name is looked up: kind, colour and gloss count on the first call and are ignored
    // after that. The material is shared, so changing the returned one alters every part that uses
    // the name.
    auto& slot = cache[name];
    if (!slot) {
        slot = Material::Make(name, kind, colour);
        slot->SetFloat("_Glossiness", gloss);
    }
    return slot;
}

std::array<FourJants, CarCatalogue::kRimStyles> AddRims(const std::array<GameObject*, 4>& wheelVisuals) {
    // The meshes are made on the first call and shared by later cars; what is created per car is 4
    // objects for each style, one under each wheel.
    static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
        std::vector<std::shared_ptr<Mesh>> m;
        for (const RimStyle& s : kRimStyles) m.push_back(RimMesh(s));
        return m;
    }();
    std::array<FourJants, CarCatalogue::kRimStyles> out;
    for (int style = 0; style < CarCatalogue::kRimStyles; ++style) {
        const RimStyle& s = kRimStyles[style];
        auto mat = PartMaterial(s.material, MaterialKind::Opaque, Vec4(s.colour, 1), s.gloss);
        for (int w = 0; w < 4; ++w) {
            GameObject* rim = GameObject::Create("jant_" + std::to_string(style), wheelVisuals[w]);
            // Even wheel indices are taken as left, so the caller's array must alternate left and
            // right. Their rims turn 180 degrees about Y, which points the face to -X, the outside
            // on that side.
            bool left = w % 2 == 0;
            rim->transform().SetLocalEulerAngles({0, left ? 180.0f : 0.0f, 0});
            rim->AddComponent<MeshRenderer>(meshes[style], mat);
            rim->SetActive(style == 0);
            out[style].jant[w] = rim->handle();
        }
    }
    return out;
}

std::vector<Handle<GameObject>> AddSpoilers(GameObject& car, const std::shared_ptr<Material>& body) {
    static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
        std::vector<std::shared_ptr<Mesh>> m;
        for (const SpoilerStyle& s : kSpoilers) m.push_back(SpoilerMesh(s));
        return m;
    }();
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < CarCatalogue::kSpoilers; ++i) {
        int finish = kSpoilers[i].finish;
        // The material is chosen per call rather than stored with the cached mesh, because finish
        // 0 is this car's own paint.
        auto mat = finish == 0 ? body : finish == 1 ? Black() : Carbon();
        out.push_back(AddPart(car, "spoyler_" + std::to_string(i), {{meshes[i], mat}}, i == 0)->handle());
    }
    return out;
}

std::vector<Handle<GameObject>> AddDecals(GameObject& car) {
    struct Built {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> mat;
    };
    static const std::vector<Built> built = [] {
        std::vector<Built> b;
        for (const DecalStyle& s : DecalStyles()) {
            MeshKit kit;
            for (const auto& shape : s.shapes) {
                // The same thin outline goes on both sides without mirroring. Since z runs along
                // the car, a shape that points forward does so on the left and the right. The
                // extra 0.004 lifts it off the body, so the two surfaces don't flicker through
                // each other.
                auto flat = SideProfile(shape, 0.004f);
                for (float side : {-1.0f, 1.0f}) kit.Add(*flat, Pose({side * (kHalfWidth + 0.004f), 0, 0}));
            }
            // A blank style is kept as a null mesh and material rather than skipped, so that built
            // keeps the same indices as the catalogue.
            b.push_back({kit.empty() ? nullptr : kit.Build(),
                         s.material ? PartMaterial(s.material, MaterialKind::Opaque, Vec4(s.colour, 1), 0.4f) : nullptr});
        }
        return b;
    }();
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < CarCatalogue::kDecals; ++i) {
        GameObject* o = GameObject::Create("decal_" + std::to_string(i), &car);
        // The blank decal still gets an object, just with no renderer, so switching to it shows a
        // plain car.
        if (built[i].mesh) {
            auto* r = o->AddComponent<MeshRenderer>(built[i].mesh, built[i].mat);
            r->castShadows = false;
        }
        o->SetActive(i == 0);
        out.push_back(o->handle());
    }
    return out;
}

std::vector<Handle<GameObject>> AddDetails(GameObject& car, const std::shared_ptr<Material>& body) {
    // Painted parts take this car's body material: their meshes are shared, the pairing is not.
    static const std::vector<Pieces> cached = [] {
        std::vector<Pieces> c;
        for (int j = 0; j < CarCatalogue::kDetails; ++j) c.push_back(DetailPieces(j, nullptr));
        return c;
    }();
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < CarCatalogue::kDetails; ++i) {
        // Works on a copy, so the nulls in the cache remain as markers for the next car; with the
        // body written into the cache, later cars would wear the first car's paint.
        Pieces pieces = cached[i];
        for (auto& p : pieces) {
            if (!p.second) p.second = body;
        }
        out.push_back(AddPieces(car, "detail_" + std::to_string(i), pieces, i == 0)->handle());
    }
    return out;
}

std::vector<Handle<GameObject>> AddDetailOns(GameObject& car) {
    // The materials are cached along with the meshes, as none of them depends on the car.
    static const std::vector<Pieces> cached = [] {
        std::vector<Pieces> c;
        for (int j = 0; j < CarCatalogue::kDetailOns; ++j) c.push_back(DetailOnPieces(j));
        return c;
    }();
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < CarCatalogue::kDetailOns; ++i) {
        out.push_back(AddPieces(car, "detailon_" + std::to_string(i), cached[i], i == 0)->handle());
    }
    return out;
}

std::vector<Handle<GameObject>> AddExhausts(GameObject& car) {
    // Table order is kept, so index 0, the single steel tip, is the one shown at first.
    static const std::vector<Pieces> cached = [] {
        std::vector<Pieces> c;
        for (const ExhaustStyle& s : kExhausts) c.push_back(ExhaustPieces(s));
        return c;
    }();
    std::vector<Handle<GameObject>> out;
    for (int i = 0; i < CarCatalogue::kExhausts; ++i) {
        out.push_back(AddPieces(car, "egzoz_" + std::to_string(i), cached[i], i == 0)->handle());
    }
    return out;
}

const std::vector<const Image*>& CoverTextures() {
    // images must be complete before refs takes addresses into it, and it isn't changed
    // afterwards, as growing the vector would leave those pointers dangling. Entry 0 is null for
    // no cover, which lets a cover's number index the list directly.
    static const std::vector<Image> images = MakeCovers();
    static const std::vector<const Image*> refs = [] {
        std::vector<const Image*> r{nullptr};
        for (const Image& img : images) r.push_back(&img);
        return r;
    }();
    return refs;
}

}  // namespace vd
