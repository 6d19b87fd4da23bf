/*
 * Turns a race layout into a closed centre line and builds the circuit round it: sky, ground,
 * track, rails, start line, pits, stands, trees and rival cars. ParseRaceLayout checks the JSON,
 * LoadRaceLayout falls back to an oval when that fails, and RaceCircuitLine samples the corners
 * into points about 4 m apart. BuildRaceCircuit works out direction, right and bend at each point,
 * then hands them to the Add functions in one RaceBuild. Kerb lengths and braking board distances
 * count in those points, so they depend on the 4 m spacing. Most scenery is merged into a few
 * meshes under the "Race" object.
 */
#include "content/race_circuit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/car_parts.h"
#include "content/checked_json.h"
#include "content/mesh_kit.h"
#include "content/props.h"
#include "content/ribbon.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRoadHalf = 7.0f;     // a 14 m wide track
constexpr float kWallOffset = 24.0f;  // the armco stands this far from the centre line
// ParseRaceLayout holds the straight, corners and stands to this range. The grass and its collider
// reach 900 m, so a point on the limit still has 20 m of ground beyond it.
constexpr float kMapHalf = 880.0f;  // everything stands inside the grass
using json = nlohmann::json;

// Gloss comes before kind here because nearly all materials of the circuit are opaque and differ
// in gloss.
std::shared_ptr<Material> Mat(const char* name, const Vec3& c, float gloss = 0.15f, MaterialKind kind = MaterialKind::Opaque) {
    return PartMaterial(name, kind, Vec4(c, 1), gloss);
}

// Gives the object a renderer and no collider. Whatever must stop a car gets its collider from the
// caller, as the pit wall and garages do.
GameObject* Draw(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                 bool shadows = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(mesh, mat)->castShadows = shadows;
    return o;
}

// The curve from p1 to p2: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 shape the tangents.
// The slope at p1 is (p2 - p0) / 2, and the next segment starts with that same slope, so the line
// has no kink at a corner.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The facing handed to BuildMesh for ribbons that lie flat. It is the same at each point, so
// neither argument is used.
Vec3 Up(const Vec3&, const void*) { return {0, 1, 0}; }

// Right of travel in the game's frame (x right, z ahead, y up).
Vec3 RightOfTravel(const Vec3& d) { return glm::normalize(Vec3(d.z, 0, -d.x)); }

}  // namespace

// Needs no World, so the line, its length and the grid can be had without building anything. The
// corners form a loop: the last one is joined to the first.
RaceCircuit RaceCircuitLine(const RaceLayout& layout) {
    RaceCircuit c;
    const int n = static_cast<int>(layout.corners.size());
    for (int i = 0; i < n; ++i) {
        Vec3 p[4];
        for (int k = 0; k < 4; ++k) {
            // Takes the corner before, the two ends of the segment and the corner after, wrapping
            // round the list. Adding n keeps the index from going negative: with i = 0, k = 0 and
            // n = 6 it gives 5.
            Vec2 q = layout.corners[static_cast<std::size_t>((i - 1 + k + n) % n)];
            p[k] = {q.x, 0, q.y};
        }
        // One step for each 4 m between the corners: 600 m gives 150 steps. Corners very close
        // together still get two. The end point is left out, as the next segment begins with it;
        // adding it would put two equal points in a row.
        int steps = std::max(2, static_cast<int>(glm::length(p[2] - p[1]) / 4.0f));
        for (int s = 0; s < steps; ++s) c.centreLine.push_back(CatmullRom(p[0], p[1], p[2], p[3], static_cast<float>(s) / steps));
    }
    // Sums the straight pieces between points, including the closing one from the last point back
    // to the first.
    for (std::size_t i = 0; i < c.centreLine.size(); ++i) c.length += glm::length(c.centreLine[(i + 1) % c.centreLine.size()] - c.centreLine[i]);
    // Two by two behind the line at x = 0, facing along the straight.
    for (int i = 0; i < 4; ++i) {
        // Rows are 9 m apart and the second car of a row stands 4.5 m further back, 3 m to the
        // other side of the middle. The four places come out at x = -20, -24.5, -29 and -33.5,
        // facing +x.
        float x = -20.0f - 9.0f * static_cast<float>(i / 2) - 4.5f * static_cast<float>(i % 2);
        float z = layout.straightZ + ((i % 2) ? -3.0f : 3.0f);
        c.grid[static_cast<std::size_t>(i)] = {{x, 0, z}, 90, false};
    }
    return c;
}
RaceCircuit RaceCircuitLine() { return RaceCircuitLine(LoadRaceLayout()); }

// Returns nothing on any failed check. Reading goes on after a bad value and in.ok() is asked once
// at the end, so no partly valid layout gets out.
std::optional<RaceLayout> ParseRaceLayout(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: broken text yields a discarded value, which is
    // tested next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CheckedJson in(error);
    RaceLayout r;
    const float h = kMapHalf;
    const json straight = root.value("straight", json::object());
    r.straightZ = in.Number(straight, "z", r.straightZ, -h, h, "race.straight");
    r.straightFrom = in.Number(straight, "from", r.straightFrom, -h, h, "race.straight");
    // The lower limit depends on the value just read, so "from" must be read first. It keeps the
    // straight at least 100 m long.
    r.straightTo = in.Number(straight, "to", r.straightTo, r.straightFrom + 100, h, "race.straight");
    const json corners = root.value("corners", json::array());
    // RaceCircuitLine takes indices modulo the number of corners and needs neighbours on both
    // sides of a segment, so a short or empty list is turned down here.
    if (!corners.is_array() || corners.size() < 4) in.Fail("race.corners must list four corners at least");
    for (const json& c : corners.is_array() ? corners : json::array()) {
        // A corner is written as [x, z]. It is rewritten as [x, 0, z] so that the reader for
        // three-part points can check it; anything else is passed on as it stands for that reader
        // to judge.
        Vec3 p = in.Point(json{{"at", c.is_array() && c.size() == 2 ? json::array({c[0], 0, c[1]}) : c}}, "at", Vec3(0.0f), -h, h, "race.corners");
        r.corners.push_back({p.x, p.z});
    }
    for (const json& s : root.value("stands", json::array())) {
        r.stands.push_back({in.Point(s, "at", Vec3(0.0f), -h, h, "race.stands"), in.Number(s, "yaw", 0, -360, 360, "race.stands"),
                            in.Number(s, "width", 80, 10, 300, "race.stands")});
    }
    for (const json& v : root.value("rivals", json::array())) {
        // The start must lie on the straight, because AddRivals projects it onto the lane at the
        // straight's z.
        r.rivals.push_back({in.Number(v, "x", 0, r.straightFrom, r.straightTo, "race.rivals"), in.Number(v, "pace", 25, 5, 60, "race.rivals")});
    }
    if (!in.ok()) return std::nullopt;
    return r;
}

RaceLayout LoadRaceLayout() {
    std::optional<std::string> text = TextResources::Load("maps/Race");
    // This text stands if the resource is missing; when there is text but it fails to parse,
    // ParseRaceLayout is given the string to fill with its own reason.
    std::string error = "cannot be read";
    std::optional<RaceLayout> layout = text ? ParseRaceLayout(*text, &error) : std::nullopt;
    if (layout) return *layout;
    Log::Error("Race circuit maps/Race.json: " + error + "; a plain oval is laid instead");
    RaceLayout oval;
    // Runs along z = -250 towards +x first, so the infield lies on the left. AddArmco takes the
    // left as the inner side, so corners need to be listed in this sense. The other fields keep
    // RaceLayout's defaults.
    oval.corners = {{-300, -250}, {300, -250}, {400, 0}, {300, 250}, {-300, 250}, {-400, 0}};
    return oval;
}

namespace {

// What the parts of the circuit share while it is built: its line, with the direction, the
// right and the bend at each point.
struct RaceBuild {
    // A reference, like the line below it: both must outlive the build, and the centre line must
    // not grow or shrink while this is in use.
    const RaceLayout& layout;
    const std::vector<Vec3>& line;
    GameObject* root;
    std::size_t n;
    std::vector<Vec3> dir, right;
    std::vector<float> bend;
    std::shared_ptr<Material> lineMat = Layered(Mat("RaceLines", {0.95f, 0.95f, 0.95f}, 0.1f), 2);

    // Tells where the outer rail must make room for the pits and where no tree may stand. It
    // starts 20 m inside each end of the straight, so the rail is back in its usual place by the
    // time the straight ends.
    bool InPitZone(const Vec3& p) const {
        return std::abs(p.z - layout.straightZ) < 30 && p.x > layout.straightFrom + 20 && p.x < layout.straightTo - 20;
    }
};

void AddRaceSky(World& w) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Linear;
    env.fogStart = 150;
    env.fogEnd = 650;
    env.skyZenith = {0.25f, 0.48f, 0.86f};
    env.skyHorizon = {0.82f, 0.88f, 0.95f};
    // Fog and horizon share one colour, so ground that fades out towards 650 m melts into the sky
    // without an edge.
    env.fogColor = env.skyHorizon;
    env.shadowDistance = 60;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({52, 20, 0});
    sun->AddComponent<Light>()->shadows = true;
}

void AddRaceGround(GameObject* root) {
    const float far = 900;
    Draw(root, "grass", Mesh::Plane(2 * far, 2 * far, 200), Mat("RaceGrass", {0.36f, 0.55f, 0.26f}), false);
    auto* floor = GameObject::Create("groundCollider", root)->AddComponent<MeshCollider>();
    // This one flat quad is what cars roll on: track, kerbs and gravel are drawn a little above it
    // and have no colliders.
    floor->vertices = {{-far, 0, -far}, {far, 0, -far}, {far, 0, far}, {-far, 0, far}};
    // Both triangles are wound so that their normals, by cross product, point up.
    floor->indices = {0, 2, 1, 0, 3, 2};
}

void AddTrack(RaceBuild& b) {
    const std::size_t n = b.n;
    const auto& line = b.line;
    const auto& right = b.right;
    const auto& dir = b.dir;
    const auto& bend = b.bend;
    // The track, its white edge lines and the kerbs where it bends.
    Ribbon road, edgeL, edgeR;
    MeshKit kerbRed, kerbWhite, gravel;
    // Runs one past the end so that the first row is repeated as the last, which closes the
    // ribbons into a loop.
    for (std::size_t i = 0; i <= n; ++i) {
        std::size_t k = i % n;
        const Vec3& c = line[k];
        const Vec3& r = right[k];
        Vec3 lift(0, 0.02f, 0);
        road.rows.push_back({c - r * kRoadHalf + lift, c + lift, c + r * kRoadHalf + lift});
        // The white line is 0.25 m wide, from 6.4 to 6.65 m off the centre, leaving a strip of
        // asphalt outside it.
        edgeL.rows.push_back({c - r * (kRoadHalf - 0.6f) + lift * 1.5f, c - r * (kRoadHalf - 0.35f) + lift * 1.5f});
        edgeR.rows.push_back({c + r * (kRoadHalf - 0.35f) + lift * 1.5f, c + r * (kRoadHalf - 0.6f) + lift * 1.5f});
        // The repeated closing row is skipped here, or point 0 would get its kerbs twice. Bend is
        // in radians over about 16 m, so 0.06 corresponds to a radius of roughly 270 m; gentler
        // curves stay bare.
        if (i < n && std::abs(bend[k]) > 0.06f) {
            // Kerbs on both edges in a bend, gravel on the outside of it.
            float yaw = std::atan2(dir[k].x, dir[k].z) * 180 / kPi;
            for (float side : {-1.0f, 1.0f}) {
                // The box is 1.2 m wide and centred 7.6 m out, so it starts at the track's edge
                // and ends at 8.2 m.
                Vec3 at = c + r * side * (kRoadHalf + 0.6f) + Vec3(0, 0.05f, 0);
                ((i / 1) % 2 ? kerbRed : kerbWhite).Add(Mesh::Box({1.2f, 0.1f, 4.1f}), Pose(at, {0, yaw, 0}));
            }
            float outside = bend[k] > 0 ? -1.0f : 1.0f;
            // Twelve metres wide and centred 14.2 m out, the slab runs from the kerb's far edge at
            // 8.2 m to 20.2 m, short of the rail at 24 m.
            gravel.Add(Mesh::Box({12, 0.02f, 4.2f}), Pose(c + r * outside * (kRoadHalf + 7.2f) + Vec3(0, 0.01f, 0), {0, yaw, 0}));
        }
    }
    // Paint lies a hair over the track and the kerbs overlap each other: their depth layers, not
    // the hair, decide which shows, at any distance.
    Draw(b.root, "track", road.BuildMesh(Up, nullptr, 0, 8), Layered(Mat("RaceAsphalt", {0.2f, 0.2f, 0.22f}, 0.25f), 1), false);
    Draw(b.root, "edgeLeft", edgeL.BuildMesh(Up, nullptr, 0), b.lineMat, false);
    Draw(b.root, "edgeRight", edgeR.BuildMesh(Up, nullptr, 0), b.lineMat, false);
    Draw(b.root, "kerbsRed", kerbRed.Build(), Layered(Mat("KerbRed", {0.82f, 0.1f, 0.1f}), 3), false);
    Draw(b.root, "kerbsWhite", kerbWhite.Build(), Layered(Mat("KerbWhite", {0.95f, 0.95f, 0.95f}), 4), false);
    Draw(b.root, "gravel", gravel.Build(), Layered(Mat("Gravel", {0.78f, 0.7f, 0.52f}, 0.05f), 1), false);

}

void AddArmco(RaceBuild& b) {
    const std::size_t n = b.n;
    const auto& line = b.line;
    const auto& right = b.right;
    // Armco on both sides all the way round, solid: the circuit's boundary. Along the main
    // straight the outer rail stands back beyond the pit lane and its garages.
    Ribbon innerRail, outerRail;
    for (std::size_t i = 0; i <= n; ++i) {
        std::size_t k = i % n;
        const Vec3& c = line[k];
        // The garages reach back to 39 m from the line, so 62 m clears them. At each end of the
        // zone the rail crosses from 24 to 62 m between two neighbouring points, which closes off
        // the space behind the pits.
        float outer = b.InPitZone(c) ? 62.0f : kWallOffset;
        Vec3 in = c - right[k] * kWallOffset, out = c + right[k] * outer;
        innerRail.rows.push_back({in, in + Vec3(0, 1.1f, 0)});
        outerRail.rows.push_back({out, out + Vec3(0, 1.1f, 0)});
    }
    auto armco = Mat("Armco", {0.72f, 0.74f, 0.78f}, 0.6f);
    // Makes the rails face the middle of the map. The tiny x added keeps normalize from dividing
    // by zero at the origin.
    auto towardCentre = [](const Vec3& p, const void*) { return glm::normalize(Vec3(-p.x, 0, -p.z) + Vec3(1e-4f, 0, 0)); };
    PlaceRibbon(b.root, "innerBarrier", innerRail.BuildMesh(towardCentre, nullptr, 0.15f), armco)->SetTag("engel");
    PlaceRibbon(b.root, "outerBarrier", outerRail.BuildMesh(towardCentre, nullptr, 0.15f), armco)->SetTag("engel");
    // Behind the rails, unseen, a fence as high as a catch fence: a car that rides up the rail
    // is stopped there instead of going over it.
    for (const Ribbon* rail : {&innerRail, &outerRail}) {
        // A copy, so raising the top edge to 4 m leaves the visible rail's rows alone. The foot is
        // shared, so fence and rail follow the same path, including round the pits.
        Ribbon fence = *rail;
        for (auto& row : fence.rows) row[1] = row[0] + Vec3(0, 4.0f, 0);
        auto mesh = fence.BuildMesh(towardCentre, nullptr, 0);
        GameObject* o = GameObject::Create("catchFence", b.root);
        o->SetTag("engel");
        auto* c = o->AddComponent<MeshCollider>();
        for (const MeshVertex& v : mesh->vertices) c->vertices.push_back(v.position);
        c->indices.assign(mesh->indices.begin(), mesh->indices.end());
    }

}

void AddStartLine(RaceBuild& b, const RaceCircuit& circuit) {
    // The start line with its gantry, and the grid boxes.
    MeshKit checks, gridPaint, gantry;
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Fourteen squares of 1 m span the 14 m track, two deep. Squares with an odd i + j are
            // painted dark; the others leave the asphalt showing.
            if ((i + j) % 2) checks.Add(Mesh::Box({0.8f, 0.01f, 1.0f}), Pose({0.4f + j * 0.8f, 0.035f, b.layout.straightZ - 6.5f + i * 1.0f}));
        }
    }
    for (const SpawnPoint& s : circuit.grid) {
        // The cars face +x, so the bar lies 2.6 m ahead of each car's position: for the first
        // place at x = -17.4.
        gridPaint.Add(Mesh::Box({0.3f, 0.01f, 2.4f}), Pose(s.position + Vec3(2.6f, 0.035f, 0)));
    }
    // Posts 9 m either side stand clear of the kerb line at 8.2 m. They reach 7 m and the beam
    // starts at 6.7 m, so the two overlap without a gap.
    for (float z : {b.layout.straightZ - 9.0f, b.layout.straightZ + 9.0f}) gantry.Add(Mesh::Box({0.6f, 7, 0.6f}), Pose({1, 3.5f, z}));
    gantry.Add(Mesh::Box({1.2f, 1.4f, 19}), Pose({1, 7.4f, b.layout.straightZ}));
    Draw(b.root, "startLine", checks.Build(), Layered(Mat("Checks", {0.05f, 0.05f, 0.05f}), 2), false);
    Draw(b.root, "gridPaint", gridPaint.Build(), b.lineMat, false);
    Draw(b.root, "gantry", gantry.Build(), Mat("Gantry", {0.15f, 0.18f, 0.25f}, 0.4f));
    GameObject* sign = GameObject::Create("GantrySign", b.root);
    // The beam's near face is at x = 0.4; the text sits 0.1 m in front of it, on the side of the
    // grid.
    sign->transform().SetPosition({0.3f, 7.1f, b.layout.straightZ});
    sign->transform().SetEulerAngles({0, -90, 0});
    auto* t = sign->AddComponent<TextMesh>(std::string("VELMORA RACEWAY"));
    t->SetCharacterSize(1.1f);
    t->SetColor({1, 1, 1, 1});
    t->SetAlignment(TextAlignment::Center);

}

void AddPits(RaceBuild& b) {
    // The pit lane: a strip beside the straight behind a pit wall, garages behind it.
    {
        MeshKit pitRoad, pitWall, garages, doors;
        // Across the straight, going towards -z: pit wall at 14 m, lane from 16 to 28 m, garages
        // from 29 to 39 m. All are offsets from straightZ, so moving the straight moves the pits
        // with it.
        const float from = b.layout.straightFrom + 40, to = b.layout.straightTo - 40, lane = b.layout.straightZ - 22;
        pitRoad.Add(Mesh::Box({to - from + 60, 0.02f, 12}), Pose({(from + to) * 0.5f, 0.02f, lane}));
        for (float x = from; x < to; x += 4) pitWall.Add(Mesh::Box({4.0f, 1.1f, 0.6f}), Pose({x + 2, 0.55f, b.layout.straightZ - 14}));
        // The number and the 40 m pitch are fixed, so the last garage is centred 460 m after the
        // first pit position; the straight has to be long enough to hold them.
        for (int i = 0; i < 12; ++i) {
            float x = from + 20 + i * 40.0f;
            garages.Add(Mesh::Box({14, 6, 10}), Pose({x, 3, lane - 12}));
            // The garage front is at lane - 7, so a door 0.2 m thick centred at lane - 6.9 stands
            // just proud of it.
            doors.Add(Mesh::Box({10, 4.2f, 0.2f}), Pose({x, 2.1f, lane - 6.9f}));
        }
        garages.Add(Mesh::Box({to - from + 20, 1.2f, 12}), Pose({(from + to) * 0.5f, 6.6f, lane - 12}));
        Draw(b.root, "pitLane", pitRoad.Build(), Layered(Mat("PitAsphalt", {0.26f, 0.26f, 0.28f}, 0.2f), 1), false);
        GameObject* wall = Draw(b.root, "pitWall", pitWall.Build(), Mat("PitWall", {0.85f, 0.85f, 0.85f}));
        wall->SetTag("engel");
        auto* wb = wall->AddComponent<BoxCollider>();
        wb->size = {to - from, 1.1f, 0.6f};
        wb->center = {(from + to) * 0.5f, 0.55f, b.layout.straightZ - 14};
        GameObject* boxes = Draw(b.root, "garages", garages.Build(), Mat("Garages", {0.9f, 0.9f, 0.88f}));
        boxes->SetTag("engel");
        auto* gb = boxes->AddComponent<BoxCollider>();
        // One box for the whole row, so the 26 m gaps between the garages are solid too.
        gb->size = {to - from + 20, 7, 10};
        gb->center = {(from + to) * 0.5f, 3.5f, lane - 12};
        Draw(b.root, "garageDoors", doors.Build(), Mat("GarageDoors", {0.1f, 0.12f, 0.16f}));
    }

}

void AddStands(RaceBuild& b) {
    // Grandstands across the straight from the pits, and one at the hairpin.
    {
        MeshKit stand, seats, roof;
        auto addStand = [&](const Vec3& at, float yaw, float width) {
            // Multiplied in front of each part's own pose, so the stand is laid out in its own
            // frame, climbing towards +z, and then turned and moved as a whole.
            Mat4 m = Pose(at, {0, yaw, 0});
            for (int row = 0; row < 10; ++row) {
                // Each row is 0.6 m higher and 1.3 m further back than the last: the tenth is
                // centred at 5.7 m up and 11.7 m back. The posts at 13 m stand behind it and carry
                // the roof at 12 m.
                stand.Add(Mesh::Box({width, 0.6f, 1.3f}), m * Pose({0, 0.3f + row * 0.6f, row * 1.3f}));
                seats.Add(Mesh::Box({width - 2, 0.35f, 0.5f}), m * Pose({0, 0.75f + row * 0.6f, row * 1.3f - 0.3f}));
            }
            for (float x : {-width * 0.5f, width * 0.5f}) stand.Add(Mesh::Box({0.5f, 12, 0.5f}), m * Pose({x, 6, 13}));
            roof.Add(Mesh::Box({width + 2, 0.4f, 16}), m * Pose({0, 12.2f, 6}));
        };
        for (const RaceStand& st : b.layout.stands) addStand(st.at, st.yaw, st.width);
        Draw(b.root, "grandstands", stand.Build(), Mat("StandConcrete", {0.62f, 0.62f, 0.64f}));
        Draw(b.root, "standSeats", seats.Build(), Mat("StandSeats", {0.75f, 0.15f, 0.15f}));
        Draw(b.root, "standRoofs", roof.Build(), Mat("StandRoof", {0.9f, 0.9f, 0.92f}, 0.5f));
    }

}

void AddTreesAndBoards(RaceBuild& b) {
    const std::size_t n = b.n;
    const auto& line = b.line;
    const auto& right = b.right;
    const auto& dir = b.dir;
    const auto& bend = b.bend;
    // Trees, light masts and marker boards round the outside.
    {
        MeshKit trunks, crowns, boards;
        // A fixed seed, so the trees stand in the same places on each run.
        std::uint32_t s = 4242;
        auto rnd = [&s] {
            s = s * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, and 16777216 is 2 to the 24th, so the result is
            // at least 0 and below 1.
            return static_cast<float>(s >> 8) / 16777216.0f;
        };
        for (int i = 0; i < 160; ++i) {
            Vec3 base = line[static_cast<std::size_t>(rnd() * n) % n];
            std::size_t k = static_cast<std::size_t>(&base - &line[0]);
            (void)k;
            Vec3 p = base + Vec3(rnd() - 0.5f, 0, rnd() - 0.5f) * 2.0f * 120.0f;
            // Keep clear of the track and its run-off.
            float nearest = 1e9f;
            // Looks at each fourth point, about 16 m apart, to save work. The true nearest point
            // is then at most about 8 m along the line, which at 45 m costs less than a metre of
            // accuracy.
            for (std::size_t j = 0; j < n; j += 4) nearest = std::min(nearest, glm::length(line[j] - p));
            // A spot turned down is not tried again, so 160 is the number of tries, not of trees.
            // It also skips the size draw below, so changing this test moves the trees that
            // follow.
            if (nearest < 45 || b.InPitZone(p) || std::abs(p.z - b.layout.straightZ) < 75) continue;
            float size = 0.8f + rnd() * 0.8f;
            trunks.Add(Mesh::Cylinder(0.25f, 3, 6), Pose(p + Vec3(0, 1.5f, 0)));
            crowns.Add(Mesh::Cone(2.4f, 6, 7), Pose(p + Vec3(0, 2.2f, 0), Vec3(0), Vec3(size)));
        }
        for (std::size_t i = 0; i < n; i += 1) {
            // Braking boards before the bends: 150, 100, 50 m.
            if (std::abs(bend[(i + 38) % n]) > 0.08f && std::abs(bend[(i + 37) % n]) <= 0.08f) {
                for (int b = 0; b < 3; ++b) {
                    // Twelve points are about 48 m, so the boards stand some 152, 104 and 56 m
                    // before the bend. Inside this loop b is the board's number and hides the
                    // build.
                    std::size_t at = (i + static_cast<std::size_t>(b) * 12) % n;
                    float yaw = std::atan2(dir[at].x, dir[at].z) * 180 / kPi;
                    boards.Add(Mesh::Box({0.1f, 1.2f - b * 0.3f, 1.0f}), Pose(line[at] + right[at] * (kWallOffset - 1.5f) + Vec3(0, 1.0f, 0), {0, yaw, 0}));
                }
            }
        }
        Draw(b.root, "treeTrunks", trunks.Build(), Mat("RaceTrunk", {0.38f, 0.27f, 0.18f}));
        Draw(b.root, "treeCrowns", crowns.Build(), Mat("RaceCrown", {0.18f, 0.42f, 0.2f}));
        Draw(b.root, "brakingBoards", boards.Build(), Mat("Boards", {0.95f, 0.95f, 0.95f}));
    }

}

void AddRivals(World& w, RaceBuild& b) {
    // Rivals on the racing line: cars of the traffic package lapping at their own pace.
    auto* racingLine = w.CreateObject("RacingLine")->AddComponent<TrafficLane>();
    racingLine->SetPoints(b.line, true);
    racingLine->speedLimit = 32;
    // The track is 14 m wide: room to go by a slower car on either side of the line.
    racingLine->passOffsets = {4, -4};
    for (std::size_t k = 0; k < b.layout.rivals.size(); ++k) {
        const int i = static_cast<int>(k);
        // Turns the x on the straight into a distance along the lane, which is the form
        // MakeTrafficCar takes for a starting place.
        float start = racingLine->Project({b.layout.rivals[k].x, 0, b.layout.straightZ});
        GameObject* rival = MakeTrafficCar(w, "Rival_" + std::to_string(i), racingLine, start);
        auto* tc = rival->GetComponent<TrafficCar>();
        tc->maxSpeed = b.layout.rivals[k].pace;
        tc->acceleration = 5;
        tc->lookAhead = 60;
        // A racer pulls out as soon as the car ahead costs it time, and nothing comes the other way.
        tc->patience = 1.0f;
        tc->passWhenBelow = 0.92f;
        tc->oncomingClear = 10;
        GameObject* look = GameObject::Create("look", rival);
        // The colour wraps round the palette of eight, so the ninth rival looks like the first.
        // The shape is left at the default sedan.
        AddParkedCarLook(*look, i + 2);
    }
}

}  // namespace

RaceCircuit BuildRaceCircuit(World& w) { return BuildRaceCircuit(w, LoadRaceLayout()); }

RaceCircuit BuildRaceCircuit(World& w, const RaceLayout& layout) {
    RaceCircuit circuit = RaceCircuitLine(layout);
    AddRaceSky(w);
    // The three empty lists are filled below before any Add function reads them; lineMat takes its
    // default from the struct.
    RaceBuild b{layout, circuit.centreLine, w.CreateObject("Race"), circuit.centreLine.size(), {}, {}, {}};
    AddRaceGround(b.root);
    const std::size_t n = b.n;
    const auto& line = b.line;
    b.dir.resize(n);
    b.right.resize(n);
    b.bend.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Measured from the point before to the point after, which smooths the direction. Adding n
        // before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        b.dir[i] = glm::normalize(line[(i + 1) % n] - line[(i + n - 1) % n]);
        b.right[i] = RightOfTravel(b.dir[i]);
    }
    // A loop of its own, because each bend needs the directions two points behind and two ahead,
    // which must all be known first.
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 a = b.dir[(i + n - 2) % n], c = b.dir[(i + 2) % n];
        b.bend[i] = std::atan2(a.x * c.z - a.z * c.x, glm::dot(a, c));  // signed, over about 16 m
    }
    AddTrack(b);
    AddArmco(b);
    AddStartLine(b, circuit);
    AddPits(b);
    AddStands(b);
    AddTreesAndBoards(b);
    AddRivals(w, b);
    return circuit;
}

}  // namespace vd
