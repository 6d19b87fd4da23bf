/*
 * Builds the lap and ramp levels from a CourseLevel, keeping what the car touches apart from what
 * the player sees. Colliders and trigger zones become objects of their own, while most visible
 * shapes are gathered in Looks and come out as one mesh per material. The same CourseBox usually
 * feeds both, which keeps the two aligned. Looks has to be built last, since shapes added after
 * Build are not drawn. CourseLevelPrefabs puts off reading and building until a level is spawned.
 */
#include "content/course_content.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "content/car_parts.h"
#include "content/mesh_kit.h"
#include "controls/speed_readout.h"
#include "levels/level_buttons.h"
#include "levels/level_controller.h"
#include "localization/localization_service.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using Mats = std::shared_ptr<Material>;

// Some names, such as "MastGrey" and "Concrete", are asked for in several functions with the same
// colour and gloss each time; change them together.
Mats Mat(const char* name, const Vec3& c, float gloss = 0.15f, MaterialKind kind = MaterialKind::Opaque) {
    return PartMaterial(name, kind, Vec4(c, 1), gloss);
}

// Stretches the unit box to the full size. Solid takes the same position, angles and size for its
// collider, so look and collider coincide.
Mat4 BoxPose(const CourseBox& b) { return Pose(b.position, b.euler, b.size); }

// Looks merged per material: a level draws in a few dozen calls however many boxes it has.
class Looks {
public:
    // Shapes are grouped by material pointer, not by name or colour, and their poses are relative
    // to the parent later given to Build.
    void Add(const Mats& m, const std::shared_ptr<Mesh>& shape, const Mat4& pose) { kits_[m].Add(*shape, pose); }
    // Makes one object per material. The shadow choice covers everything gathered, which is why a
    // lap level keeps two of these. The kits are emptied at the end, so a second call would not
    // draw the same shapes again.
    void Build(GameObject* parent, bool shadows) {
        for (auto& [mat, kit] : kits_) {
            if (kit.empty()) continue;
            GameObject* o = GameObject::Create("looks", parent);
            auto* r = o->AddComponent<MeshRenderer>(kit.Build(), mat);
            r->castShadows = shadows;
        }
        kits_.clear();
    }

private:
    std::map<Mats, MeshKit> kits_;
};

// Unit-sized shapes, given their real size by the scale of the pose they are added with. The
// cylinders have a radius of 0.5, so their x and z scales are diameters and y is the height. The
// "ball" is a ten-sided cylinder too.
struct Shapes {
    std::shared_ptr<Mesh> box = Mesh::Box(Vec3(1.0f));
    std::shared_ptr<Mesh> tyre = Mesh::Cylinder(0.5f, 1.0f, 8);
    std::shared_ptr<Mesh> pole = Mesh::Cylinder(0.5f, 1.0f, 6);
    std::shared_ptr<Mesh> cone = Mesh::Cone(1.0f, 1.0f, 7, false);
    std::shared_ptr<Mesh> ball = Mesh::Cylinder(0.5f, 1.0f, 10);
};
// Made on the first call and kept until the program ends, so later levels reuse the same source
// meshes.
const Shapes& Shape() {
    static const Shapes s;
    return s;
}

// Makes only the collider; the caller adds the matching look. Without a tag the object keeps its
// default one.
GameObject* Solid(GameObject* parent, const char* name, const CourseBox& b, const char* tag = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPose(b.position, EulerDegrees(b.euler));
    if (tag) o->SetTag(tag);
    o->AddComponent<BoxCollider>()->size = b.size;
    return o;
}

// A Solid the car passes through. What entering it means comes from the tag or component the
// caller adds.
GameObject* Zone(GameObject* parent, const char* name, const CourseBox& b) {
    GameObject* o = Solid(parent, name, b);
    o->GetComponent<BoxCollider>()->isTrigger = true;
    return o;
}

void Reward(GameObject* root, const CourseLevel& level) { root->AddComponent<LevelMoney>()->levelMoney = level.reward; }

void Pins(GameObject* root, const CourseLevel& level) {
    const Shapes& s = Shape();
    for (const CourseBox& p : level.pins) {
        // Only the pin's place and angles are kept. The zone has a fixed size and is lifted by
        // half its 2.4 m height, so it stands on the pin's position.
        CourseBox zone = p;
        zone.size = {1.6f, 2.4f, 1.6f};
        zone.position.y = p.position.y + 1.2f;
        GameObject* o = Zone(root, "pin", zone);
        o->AddComponent<DestroyPin>()->timer = level.time;
        // The pin's own marker goes with it when it is driven through.
        auto* r = GameObject::Create("marker", o)->AddComponent<MeshRenderer>(
            s.ball, Mat("PinGlow", {1.0f, 0.8f, 0.1f}, 0, MaterialKind::Emissive));
        // A renderer of its own rather than a part of the merged looks, since one pin has to
        // vanish without the others. It hangs at the zone's centre, 1.2 m above the pin's
        // position.
        r->transform().SetLocalScale({0.5f, 0.9f, 0.5f});
        r->castShadows = false;
    }
}

// Adds looks only, without colliders, and ignores types it does not know. What size means depends
// on the type: a tree takes size.y as its scale, a stand or gantry takes size.x as its width, a
// tower takes size.y as its height, a rock or hill uses all three, and lamps and buoys use none.
void Scenery(const std::vector<CourseBox>& items, Looks& looks) {
    const Shapes& s = Shape();
    auto trunk = Mat("TreeTrunk", {0.38f, 0.27f, 0.18f});
    auto crown = Mat("TreeCrown", {0.2f, 0.45f, 0.22f});
    auto steel = Mat("MastGrey", {0.5f, 0.52f, 0.55f}, 0.4f);
    auto glow = Mat("LampGlow", {1.0f, 0.95f, 0.8f}, 0, MaterialKind::Emissive);
    for (const CourseBox& b : items) {
        const Vec3 p = b.position;
        const float h = b.euler.y;
        if (b.type == "tree") {
            // Scales the whole tree about its foot: at 2 the trunk is 4.8 m high and centred at
            // 2.4, so it still starts on the ground.
            float k = b.size.y;
            looks.Add(trunk, s.pole, Pose(p + Vec3(0, 1.2f * k, 0), Vec3(0.0f), Vec3(0.4f * k, 2.4f * k, 0.4f * k)));
            looks.Add(crown, s.cone, Pose(p + Vec3(0, 1.8f * k, 0), Vec3(0.0f), Vec3(1.8f * k, 4.5f * k, 1.8f * k)));
        } else if (b.type == "lamp") {
            looks.Add(steel, s.pole, Pose(p + Vec3(0, 4, 0), Vec3(0.0f), Vec3(0.22f, 8, 0.22f)));
            // The arm reaches out along the lamp's heading, the lamp head at its end.
            Mat4 arm = Pose(p + Vec3(0, 8, 0), {0, h, 0});
            // The arm runs from -0.1 to 2.1 along the heading, so it starts inside the pole and
            // leaves no gap.
            looks.Add(steel, s.box, arm * Pose({0, 0, 1.0f}, Vec3(0.0f), {0.2f, 0.2f, 2.2f}));
            looks.Add(glow, s.box, arm * Pose({0, -0.15f, 1.6f}, Vec3(0.0f), {0.6f, 0.15f, 0.9f}));
        } else if (b.type == "stand") {
            // A grandstand: stepped rows under a roof on posts, facing along its heading.
            auto seats = Mat("StandSeats", {0.75f, 0.18f, 0.16f});
            auto concrete = Mat("Concrete", {0.62f, 0.6f, 0.57f});
            auto roof = Mat("StandRoof", {0.85f, 0.86f, 0.88f}, 0.4f);
            Mat4 base = Pose(p, {0, h, 0});
            for (int row = 0; row < 6; ++row) {
                float high = (row + 1) * 0.8f;  // each row a step higher and further back
                // Each row is a solid block from the ground up, centred at half its height, so
                // nothing shows underneath. The last is 4.8 m high and 6 m behind the first.
                looks.Add(row % 2 ? seats : concrete, s.box,
                          base * Pose({0, high * 0.5f, -row * 1.2f}, Vec3(0.0f), {b.size.x, high, 1.2f}));
            }
            for (float x : {-0.5f, 0.0f, 0.5f}) {
                // The posts stand behind the seats: the last row's back is at -6.6, the posts at
                // -7.5.
                looks.Add(steel, s.pole, base * Pose({x * b.size.x, 4.5f, -7.5f}, Vec3(0.0f), {0.3f, 9, 0.3f}));
            }
            looks.Add(roof, s.box, base * Pose({0, 9.2f, -4}, {8, 0, 0}, {b.size.x + 2, 0.3f, 9}));
        } else if (b.type == "gantry") {
            auto red = Mat("GantryRed", {0.8f, 0.12f, 0.1f}, 0.3f);
            Mat4 base = Pose(p, {0, h, 0});
            float w = b.size.x;
            // The legs are centred on the edges of the width. The beam is centred at 6.4 m and 1.2
            // m deep, which leaves 5.8 m clear beneath it.
            for (float x : {-0.5f, 0.5f}) looks.Add(steel, s.box, base * Pose({x * w, 3.2f, 0}, Vec3(0.0f), {0.5f, 6.4f, 0.5f}));
            looks.Add(red, s.box, base * Pose({0, 6.4f, 0}, Vec3(0.0f), {w + 0.5f, 1.2f, 0.6f}));
            for (int i = 0; i < 5; ++i) {
                // Five lamps from -1.8 to 1.8 m, set against the beam's -z face, the one a driver
                // sees when coming along the gantry's heading.
                looks.Add(glow, s.box, base * Pose({(i - 2) * 0.9f, 6.4f, -0.35f}, Vec3(0.0f), {0.5f, 0.5f, 0.1f}));
            }
        } else if (b.type == "buoy") {
            // The body reaches 0.2 m below the given position, so it looks afloat; its top is at
            // 0.8, where the white cap begins.
            looks.Add(Mat("BuoyRed", {0.9f, 0.2f, 0.1f}), s.ball, Pose(p + Vec3(0, 0.3f, 0), Vec3(0.0f), {0.9f, 1.0f, 0.9f}));
            looks.Add(Mat("BuoyWhite", {0.95f, 0.95f, 0.92f}), s.ball, Pose(p + Vec3(0, 0.95f, 0), Vec3(0.0f), {0.6f, 0.3f, 0.6f}));
        } else if (b.type == "rock") {
            looks.Add(Mat("Rock", {0.45f, 0.43f, 0.4f}), s.box, Pose(p, {8, h, 6}, b.size));  // a boulder, tipped
        } else if (b.type == "hill") {
            looks.Add(Mat("Hill", {0.33f, 0.5f, 0.28f}), s.cone, Pose(p, {0, h, 0}, b.size));
        } else if (b.type == "tower") {
            // A lighthouse-like marker tower: white with a red band and a lamp on top.
            looks.Add(Mat("TowerWhite", {0.93f, 0.93f, 0.9f}), s.pole, Pose(p + Vec3(0, b.size.y * 0.5f, 0), Vec3(0.0f), {2.2f, b.size.y, 2.2f}));
            // A little wider than the white shaft, 2.3 against 2.2, or the band would be hidden
            // inside it. On a 20 m tower it is 3 m high, centred at 12 m.
            looks.Add(Mat("TowerRed", {0.8f, 0.15f, 0.12f}), s.pole, Pose(p + Vec3(0, b.size.y * 0.6f, 0), Vec3(0.0f), {2.3f, b.size.y * 0.15f, 2.3f}));
            looks.Add(glow, s.pole, Pose(p + Vec3(0, b.size.y + 0.6f, 0), Vec3(0.0f), {1.4f, 1.2f, 1.4f}));
        }
    }
}

// The flat surface whose top the point lies over, if any.
const CourseBox* SurfaceUnder(const CourseLevel& level, Vec2 p) {
    // The first match in list order wins and height is not compared, so where two surfaces lie one
    // above the other, the earlier entry is the one returned.
    for (const CourseBox& b : level.surfaces) {
        // Skips anything tilted by more than half a degree, such as a ramp, because the test below
        // works only in plan and the caller takes the top as level.
        if (std::fabs(b.euler.x) > 0.5f || std::fabs(b.euler.z) > 0.5f) continue;
        const float h = glm::radians(b.euler.y);
        const Vec2 d = p - Vec2(b.position.x, b.position.z);
        // Turns the offset into the box's own axes; the y of these Vec2 values holds world z. At
        // heading 90 the length lies along world x, so along equals d.x. The borders count as
        // inside.
        const float along = d.x * std::sin(h) + d.y * std::cos(h), across = d.x * std::cos(h) - d.y * std::sin(h);
        if (std::fabs(along) <= b.size.z * 0.5f && std::fabs(across) <= b.size.x * 0.5f) return &b;
    }
    return nullptr;
}

// Before each kicker a board on a post gives the speed its jump wants, big enough to read from
// the run-up at speed; the readout turns green when the car has it.
void JumpSigns(GameObject* root, const CourseLevel& level, Looks& looks) {
    const Shapes& s = Shape();
    auto board = Mat("JumpSignBoard", {0.96f, 0.62f, 0.1f}, 0.3f);
    auto frame = Mat("JumpSignFrame", {0.1f, 0.1f, 0.12f}, 0.3f);
    auto post = Mat("MastGrey", {0.5f, 0.52f, 0.55f}, 0.4f);
    for (const Ramps_Menu::TakeOff& k : RampTakeOffs(level)) {
        // Steps back from the take-off along the run-up. If no flat surface lies there, the jump
        // gets no sign, as there is nothing to stand it on.
        const Vec2 at = k.at - k.direction * kJumpSignBefore;
        const CourseBox* deck = SurfaceUnder(level, at);
        if (!deck) continue;
        const Vec2 right(k.direction.y, -k.direction.x);
        // Measured sideways from the run-up point, so the post ends up 0.45 m inside the deck's
        // edge when the run-up follows the deck's middle. On an 8 m wide deck that is 3.55 m to
        // the right.
        const Vec2 foot = at + right * (deck->size.x * 0.5f - 0.45f);
        const float heading = glm::degrees(std::atan2(k.direction.x, k.direction.y));
        const Vec3 base(foot.x, deck->position.y + deck->size.y * 0.5f, foot.y);
        GameObject* sign = GameObject::Create("jumpSign", root);
        // This object carries only the texts, while post, frame and board go into the merged
        // looks. Both use the same base and heading, and have to, or the writing would leave the
        // board.
        sign->transform().SetLocalPose(base, EulerDegrees({0, heading, 0}));
        // The board overhangs the deck from its post, so it stands over the edge of the lane.
        const Mat4 pose = Pose(base, {0, heading, 0});
        looks.Add(post, s.pole, pose * Pose({0, 1.75f, 0.1f}, Vec3(0.0f), {0.2f, 3.5f, 0.2f}));
        looks.Add(frame, s.box, pose * Pose({-1.2f, 3.5f, 0.04f}, Vec3(0.0f), {3.6f, 2.6f, 0.08f}));
        looks.Add(board, s.box, pose * Pose({-1.2f, 3.5f, 0}, Vec3(0.0f), {3.4f, 2.4f, 0.1f}));
        auto text = [&](const char* name, const std::string& what, float y, float size) {
            GameObject* o = GameObject::Create(name, sign);
            // The board's front face is at -0.05, so the text floats 1 cm before it, on the side
            // the car comes from.
            o->transform().SetLocalPosition({-1.2f, y, -0.06f});
            auto* t = o->AddComponent<TextMesh>(what);
            t->SetCharacterSize(size);
            t->SetColor({0.05f, 0.05f, 0.07f, 1});
        };
        // Speed and unit are both turned into text when the level is spawned.
        text("speed", SpeedReadout::Speed(k.speed), 3.85f, 1.5f);
        text("unit", StringExtension::Translate(TextKeys::car_speed_unit), 2.7f, 0.6f);
    }
}

// Tyre walls: stacks of tyres along the box, black and white in runs of three.
void TyreWall(const CourseBox& b, Looks& looks) {
    const Shapes& s = Shape();
    auto black = Mat("WallTyre", {0.07f, 0.07f, 0.08f}, 0.1f);
    auto white = Mat("WallTyreWhite", {0.92f, 0.92f, 0.9f}, 0.1f);
    // About one stack per metre, and at least one for a very short wall. The count is rounded down
    // and the stacks spread evenly: 7.5 m gives 7 stacks, about 1.07 m apart.
    int n = std::max(1, static_cast<int>(b.size.z / 1.0f));
    Mat4 base = Pose(b.position, b.euler);
    for (int i = 0; i < n; ++i) {
        float z = -b.size.z * 0.5f + (i + 0.5f) * b.size.z / n;
        // Each stack is a single cylinder, as high as the wall and always 1 m across, whatever the
        // box's width.
        looks.Add((i / 3) % 2 ? white : black, s.tyre, base * Pose({0, 0, z}, Vec3(0.0f), {1.0f, b.size.y, 1.0f}));
    }
}

}  // namespace

// The returned function owns a copy of the level. The track and kerbs are only drawn here; the
// colliders it makes are the walls and the trigger zones.
Prefab LapLevelPrefab(const CourseLevel& level) {
    return [level]() -> GameObject* {
        char name[32];
        std::snprintf(name, sizeof name, "LapLevel_%02d", level.number);
        GameObject* root = GameObject::Create(name);
        Reward(root, level);
        const Shapes& s = Shape();
        // Two sets because shadows are chosen per set: the paint-thin ground pieces cast none,
        // while tyre walls and scenery do.
        Looks flat, solid;

        // The circuit: run-off under the track, the track, kerbs and the painted lines.
        const float w = level.trackWidth;
        // Each surface lies a hair over the one under it and overlaps its neighbours; their depth
        // layers, not the hair, decide which shows, at any distance.
        auto asphalt = Layered(Mat("TrackAsphalt", {0.24f, 0.245f, 0.26f}, 0.25f), 1);
        auto paint = Layered(Mat("TrackPaint", {0.95f, 0.95f, 0.92f}), 2);
        auto runoff = Mat("RunOff", {0.56f, 0.54f, 0.5f}, 0.1f);
        const std::size_t n = level.centre.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The remainder joins the last centre point back to the first, which closes the
            // circuit.
            Vec2 a = level.centre[i], b = level.centre[(i + 1) % n];
            float len = glm::distance(a, b);
            // Two points in the same place give no direction to lay a slab along.
            if (len < 1e-3f) continue;
            // Degrees from +Z towards +X: a piece running along +X gets 90.
            float heading = std::atan2(b.x - a.x, b.y - a.y) * 57.2957795f;
            Vec2 m = (a + b) * 0.5f;
            // Each slab is longer than its piece by 0.35 of the width, half of that at either end,
            // to fill the wedge that opens on the outside of a bend. On a 12 m track a 10 m piece
            // is 14.2 m long.
            flat.Add(asphalt, s.box, Pose({m.x, 0.02f, m.y}, {0, heading, 0}, {w, 0.02f, len + w * 0.35f}));
            if (level.runoff > 0) {
                float ro = w + 2 * level.runoff;
                // One slab under the whole track rather than a strip on each side: a 12 m track
                // with 5 m of run-off gets 22 m. Its top, at 0.016, stays below the asphalt's
                // 0.03.
                flat.Add(runoff, s.box, Pose({m.x, 0.008f, m.y}, {0, heading, 0}, {ro, 0.016f, len + ro * 0.35f}));
            }
            for (float side : {-1.0f, 1.0f}) {
                flat.Add(paint, s.box, Pose({m.x, 0.035f, m.y}, {0, heading, 0}) *
                                           Pose({side * (w * 0.5f - 0.35f), 0, 0}, Vec3(0.0f), {0.18f, 0.01f, len + 0.2f}));
            }
        }
        // Neighbouring kerb blocks overlap at their ends: white over red, where they do.
        auto kerbRed = Layered(Mat("KerbRed", {0.82f, 0.1f, 0.1f}, 0.2f), 3);
        auto kerbWhite = Layered(Mat("KerbWhite", {0.95f, 0.95f, 0.95f}, 0.2f), 4);
        int k = 0;
        // In a lap level the surfaces are the kerbs, coloured in turn by their place in the list,
        // so their order in the level matters for the pattern.
        for (const CourseBox& b : level.surfaces) flat.Add((k++ % 2) ? kerbWhite : kerbRed, s.box, BoxPose(b));

        // Gravel traps and the infield grass are fail zones: leaving the circuit loses.
        auto gravel = Layered(Mat("Gravel", {0.74f, 0.66f, 0.5f}, 0.05f), 1);
        for (const CourseBox& b : level.fails) {
            GameObject* z = Zone(root, "fail", b);
            z->SetTag("fail");
            if (b.type == "gravel") {
                // The drawn gravel keeps the zone's footprint but is pressed to 2 cm on the
                // ground, while the trigger keeps its full height.
                CourseBox look = b;
                look.position.y = 0.01f;
                look.size.y = 0.02f;
                flat.Add(gravel, s.box, BoxPose(look));
            }
        }
        // Unlike the gravel, these zones are given no look of their own.
        for (const CourseBox& b : InfieldFailZones(level)) Zone(root, "infield", b)->SetTag("fail");
        GameObject* walls = GameObject::Create("walls", root);
        for (const CourseBox& b : level.walls) {
            Solid(walls, b.type.c_str(), b, "engel");
            TyreWall(b, solid);
        }

        // The finish line: a chequered strip under a gantry. It counts once the halfway gate
        // has been passed.
        {
            CourseBox line = level.finish;
            GameObject* f = Zone(root, "finish", line);
            auto* fc = f->AddComponent<Finish_Collision>();
            // Starts switched off, so crossing the line at the start does not end the lap.
            fc->armed = false;
            Mat4 base = Pose({line.position.x, 0.04f, line.position.z}, {0, line.euler.y, 0});
            auto chequer = Mat("Chequer", {0.05f, 0.05f, 0.05f});
            // Rounded down and then stretched to fit: a 10 m track has 12 cells of about 0.83 m,
            // so the pattern ends exactly at the track's edges.
            int cells = static_cast<int>(w / 0.8f);
            flat.Add(paint, s.box, base * Pose(Vec3(0.0f), Vec3(0.0f), {w, 0.012f, 1.6f}));
            for (int c = 0; c < cells; ++c) {
                for (int r = 0; r < 2; ++r) {
                    // Only every second cell gets a dark box; the rest is left to the white strip
                    // beneath.
                    if ((c + r) % 2) continue;
                    flat.Add(chequer, s.box, base * Pose({-w * 0.5f + (c + 0.5f) * w / cells, 0.004f, -0.4f + r * 0.8f}, Vec3(0.0f),
                                                         {w / cells, 0.012f, 0.8f}));
                }
            }
            CourseBox gate = level.halfway;
            GameObject* g = Zone(root, "halfway", gate);
            // The gate needs the finish component's handle, so the finish has to be made first.
            g->AddComponent<LapHalfway>()->line = fc->HandleAs<Finish_Collision>();
        }
        Pins(root, level);
        Scenery(level.scenery, solid);
        GameObject* looks = GameObject::Create("track", root);
        flat.Build(looks, false);
        solid.Build(looks, true);
        return root;
    };
}

// Here, unlike in a lap level, the surfaces are solid: they are what the car drives on, and a
// "water" zone is what it falls into.
Prefab RampLevelPrefab(const CourseLevel& level) {
    return [level]() -> GameObject* {
        char name[32];
        std::snprintf(name, sizeof name, "RampLevel_%02d", level.number);
        GameObject* root = GameObject::Create(name);
        Reward(root, level);
        const Shapes& s = Shape();
        Looks looks;

        auto deck = Mat("Deck", {0.5f, 0.5f, 0.52f}, 0.2f);
        auto deckEdge = Mat("DeckEdge", {0.95f, 0.75f, 0.1f}, 0.3f);
        auto rampTop = Mat("RampTop", {0.85f, 0.45f, 0.1f}, 0.3f);
        auto bridge = Mat("BridgeWood", {0.55f, 0.38f, 0.22f}, 0.1f);
        auto bank = Mat("BankAsphalt", {0.25f, 0.26f, 0.28f}, 0.25f);
        auto pad = Mat("FinishPad", {0.16f, 0.55f, 0.3f}, 0.3f);
        auto pillar = Mat("Concrete", {0.62f, 0.6f, 0.57f});
        GameObject* course = GameObject::Create("course", root);
        for (const CourseBox& b : level.surfaces) {
            Solid(course, b.type.c_str(), b);
            // A type without a colour of its own is drawn as plain deck.
            const Mats& m = b.type == "ramp" ? rampTop : b.type == "bridge" ? bridge : b.type == "bank" ? bank
                            : b.type == "finishpad" ? pad : deck;
            looks.Add(m, s.box, BoxPose(b));
            if (b.type == "ramp" || b.type == "deck") {
                // Yellow edges so the driver can see where the surface ends.
                Mat4 base = Pose(b.position, b.euler);
                for (float side : {-0.5f, 0.5f}) {
                    // Keeps the strip's outer side flush with the surface: at 6 m wide the strips
                    // are centred at 2.85 and end at 3. They are centred on the top face, so 1.5
                    // cm stands proud.
                    looks.Add(deckEdge, s.box, base * Pose({side * (b.size.x - 0.3f), b.size.y * 0.5f, 0}, Vec3(0.0f),
                                                           {0.3f, 0.03f, b.size.z}));
                }
            }
            // Piers down to the lake bed under anything flat enough to stand on them.
            if (b.type != "ramp" && std::fabs(b.euler.x) < 1 && b.position.y > 1) {
                // Takes the heading alone, so the piers stay upright under a surface that leans
                // sideways.
                Mat4 base = Pose(b.position, {0, b.euler.y, 0});
                // One pier per full 12 m and at least one, each in the middle of its share: a 30 m
                // deck has two, 7.5 m either side of the centre.
                int piers = std::max(1, static_cast<int>(b.size.z / 12.0f));
                // From the surface's centre down to y = -4: a deck at 3 gets 7 m piers.
                float drop = b.position.y + 4;
                for (int i = 0; i < piers; ++i) {
                    float z = -b.size.z * 0.5f + (i + 0.5f) * b.size.z / piers;
                    // Narrower under narrow surfaces so the pier does not stick out: under a 2 m
                    // bridge it is 0.8 m wide.
                    looks.Add(pillar, s.pole, base * Pose({0, -drop * 0.5f, z}, Vec3(0.0f), {std::min(1.4f, b.size.x * 0.4f), drop, 1.4f}));
                }
            }
        }
        auto rail = Mat("Rail", {0.85f, 0.85f, 0.88f}, 0.5f);
        auto stripe = Mat("RailRed", {0.8f, 0.12f, 0.1f}, 0.3f);
        GameObject* walls = GameObject::Create("walls", root);
        for (const CourseBox& b : level.walls) {
            // Slippery, so a car guided along the finish chute is not held back by it.
            Solid(walls, b.type.c_str(), b)->GetComponent<BoxCollider>()->friction = 0.2f;
            looks.Add(b.type == "wall" ? stripe : rail, s.box, BoxPose(b));
        }
        for (const CourseBox& b : level.fails) Zone(root, "water", b)->SetTag("fail");

        // The finish spot: a chequered square under an arch, as wide as the square the finish
        // test measures.
        {
            const CourseBox& f = level.finish;
            // Marks the place and heading only; no collider or component is added to it here.
            GameObject* spot = GameObject::Create("finish", root);
            spot->transform().SetLocalPose(f.position, EulerDegrees({0, f.euler.y, 0}));
            Mat4 base = Pose(f.position + Vec3(0, 0.02f, 0), {0, f.euler.y, 0});
            // The chequer on the world axes, as the test measures; the arch on the chute's.
            const Mat4 square = Pose(f.position + Vec3(0, 0.02f, 0), Vec3(0.0f));
            auto chequer = Mat("Chequer", {0.05f, 0.05f, 0.05f});
            auto white = Mat("TrackPaint", {0.95f, 0.95f, 0.92f});
            // Four cells of half the half-width add up to the full square, so the chequer matches
            // the finish test exactly. Changing the number of cells means changing this factor
            // too.
            const float cell = kRampSpotHalfWidth * 0.5f;
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    looks.Add((c + r) % 2 ? chequer : white, s.box,
                              square * Pose({(c - 1.5f) * cell, 0, (r - 1.5f) * cell}, Vec3(0.0f), {cell, 0.02f, cell}));
                }
            }
            auto arch = Mat("GantryRed", {0.8f, 0.12f, 0.1f}, 0.3f);
            // The legs leave 2.9 m between them, and the beam's underside is 3.85 m above the
            // chequer.
            for (float x : {-1.6f, 1.6f}) looks.Add(arch, s.box, base * Pose({x, 2.0f, 0}, Vec3(0.0f), {0.3f, 4.0f, 0.3f}));
            looks.Add(arch, s.box, base * Pose({0, 4.1f, 0}, Vec3(0.0f), {3.6f, 0.5f, 0.4f}));
        }
        Pins(root, level);
        Scenery(level.scenery, looks);
        // Adds its posts and boards to the same looks, so it has to run before Build.
        JumpSigns(root, level, looks);
        looks.Build(GameObject::Create("looks", root), true);
        return root;
    };
}

// A take-off is a route point with hold set whose predecessor has none. A run of held points
// therefore gives one jump: with hold at points 2, 3 and 5, the take-offs are 2 and 5. A hold on
// the very first point gives none, as no earlier point shows the direction.
std::vector<Ramps_Menu::TakeOff> RampTakeOffs(const CourseLevel& level) {
    std::vector<Ramps_Menu::TakeOff> out;
    const std::vector<CoursePoint>& r = level.route;
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (!r[i].hold || r[i - 1].hold) continue;
        const Vec2 d(r[i].x - r[i - 1].x, r[i].z - r[i - 1].z);
        // Normalising a zero-length step would give no usable direction, so such a take-off is
        // left out.
        if (glm::length(d) < 1e-3f) continue;
        out.push_back({{r[i].x, r[i].z}, glm::normalize(d), r[i].speed});
    }
    return out;
}

// Returns forty templates, level n at index n - 1, and none of them is empty even when its file is
// faulty. Any kind other than "lap" gets the ramp builder.
std::vector<Prefab> CourseLevelPrefabs(std::string_view kind) {
    // Each file is read only when its level is spawned: a scene load parses one, not forty.
    std::vector<Prefab> out;
    for (int n = 1; n <= 40; ++n) {
        // The kind is copied into a string because the view's text may be gone by the time the
        // template is called.
        out.push_back([kind = std::string(kind), n]() -> GameObject* {
            std::optional<CourseLevel> level = LoadCourseLevel(kind, n);
            // A level that cannot be loaded shows up only now, as a null object, so whoever calls
            // the template has to allow for that.
            if (!level) return nullptr;
            return (kind == "lap" ? LapLevelPrefab(*level) : RampLevelPrefab(*level))();
        });
    }
    return out;
}

}  // namespace vd
