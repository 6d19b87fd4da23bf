#include "scenes/garage_screens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/car_parts.h"
#include "garage/colour_tables.h"
#include "garage/driver_instantiate.h"
#include "garage/part_rendering.h"
#include "garage/price_tag.h"
#include "garage/rotate.h"
#include "localization/text_keys.h"
#include "localization/ui_localization.h"
#include "menu/menu.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_shapes.h"
#include "platform/ui/sprites.h"
#include "progress/utilities.h"
#include "localization/ui_kit.h"

namespace vd {
namespace {

using namespace Palette;
using namespace shapes;

constexpr float kParkedX = 1920;  // screens wait one canvas width to the right
constexpr Vec4 kStripColor{0.08f, 0.10f, 0.15f, 0.88f};
constexpr Vec4 kItemColor{0.17f, 0.20f, 0.28f, 1};
constexpr Vec4 kIconTint{0.85f, 0.88f, 0.93f, 1};

// ---- Pictures, drawn once per run ----

const Sprite& LockIcon() {
    // The shackle's legs are at x 19 and 45, which is the arc's centre 32 plus and minus its
    // radius 13, and they reach y 39, past the body's top edge at 31, so the parts join without a
    // gap. The keyhole is cut from the body before the union, or the shackle could fill part of
    // it.
    static Sprite s = Draw(64, 64, [](Vec2 p) {
        float shackle = Arc(p, {32, 28}, 13, 4.5f, 180, 360);
        shackle = Union(shackle, shapes::Box(p, {19, 33}, {4.5f, 6}, 2));
        shackle = Union(shackle, shapes::Box(p, {45, 33}, {4.5f, 6}, 2));
        float body = shapes::Box(p, {32, 46}, {21, 15}, 4);
        float hole = Union(Disc(p, {32, 43}, 4.5f), shapes::Box(p, {32, 50}, {2, 5}, 1));
        return Union(shackle, Cut(body, hole));
    });
    return s;
}

// The selected item's frame: a gold outline round its button.
const Sprite& SelectedFrame() {
    // Taking the absolute distance to the box's edge and subtracting 2.5 leaves a band 5 pixels
    // wide along that edge, from 0.5 to 5.5 pixels in from the side. The border of 20 holds the
    // whole rounded corner, which ends at 3 + 14 = 17, so ItemButton can slice the frame to 166 by
    // 176 without bending it.
    static Sprite s = Draw(64, 64, [](Vec2 p) { return std::fabs(shapes::Box(p, {32, 32}, {29, 29}, 14)) - 2.5f; }, Vec4(20));
    return s;
}

// `style` indexes the cache unchecked, so it must be from 0 to kRimStyles - 1. A style is drawn
// the first time it is asked for; after that its slot tests true and is returned as it is.
const Sprite& RimIcon(int style) {
    static Sprite icons[CarCatalogue::kRimStyles];
    Sprite& s = icons[style];
    if (s) return s;
    RimLook look = RimLookOf(style);
    // Each spoke's direction (a twin pair side by side), worked out once rather than per pixel.
    int perSpoke = look.twin ? 2 : 1;
    std::vector<Vec2> dirs;
    for (int i = 0; i < look.spokes; ++i) {
        for (int t = 0; t < perSpoke; ++t) {
            // A twin pair sits 6 degrees either side of the spoke's own angle: with five spokes,
            // the second pair is at 66 and 78 degrees. Dividing by 57.29578 turns degrees into
            // radians.
            float a = (360.0f * i / look.spokes + (look.twin ? (t ? 6.0f : -6.0f) : 0.0f)) / 57.29578f;
            dirs.push_back({std::cos(a), std::sin(a)});
        }
    }
    s = Draw(96, 96, [look, dirs, perSpoke](Vec2 p) {
        const Vec2 c{48, 48};
        // A ring 10 pixels wide round the radius of 40, so from 35 to 45.
        float lip = std::fabs(glm::length(p - c) - 40.0f) - 5.0f;
        float hub = Disc(p, c, 10);
        float d = Union(lip, hub);
        // No spokes means a solid disc with six holes, 60 degrees apart and 19 to 31 pixels from
        // the centre. It has to return here, as the sector below divides by the number of spokes.
        if (look.spokes == 0) {
            float disc = Disc(p, c, 38);
            for (int i = 0; i < 6; ++i) {
                float a = 6.2831853f * i / 6;
                disc = Cut(disc, Disc(p, c + Vec2(std::cos(a), std::sin(a)) * 25.0f, 6));
            }
            return Union(Union(disc, lip), Cut(hub, Disc(p, c, 0)));
        }
        // Only the spokes either side of the pixel's angle can be the nearest.
        Vec2 r = p - c;
        float sector = 6.2831853f / look.spokes;
        // With five spokes a sector is 72 degrees: a pixel at 100 degrees falls in sector 1, and
        // the loop tries spokes 0 to 3. The extra spoke on either side covers the twins' offset.
        int nearest = static_cast<int>(std::floor(std::atan2(r.y, r.x) / sector));
        float width = look.spokes > 10 ? 2.0f : 3.5f;
        for (int i = nearest - 1; i <= nearest + 2; ++i) {
            // atan2 also gives negative angles, and % keeps the sign in C++, so the count is added
            // before a second %. At -100 degrees with five spokes the loop starts at -3, which
            // becomes spoke 2.
            int k = ((i % look.spokes) + look.spokes) % look.spokes;
            for (int t = 0; t < perSpoke; ++t) {
                Vec2 dir = dirs[static_cast<std::size_t>(k * perSpoke + t)];
                // From 8 to 38 pixels out: the spoke starts inside the hub's 10 and ends inside
                // the lip, which begins at 35, so no gap shows at either end.
                d = Union(d, Segment(p, c + dir * 8.0f, c + dir * 38.0f, width));
            }
        }
        return d;
    });
    return s;
}

// One picture per category of parts; the item's number tells its items apart.
const Sprite& PartIcon(Category c) {
    // The sprites here are statics set up ahead of the switch, so the first call draws the whole
    // set, whichever category it asks for.
    static Sprite spoiler = Draw(96, 96, [](Vec2 p) {
        float wing = shapes::Box(p, {48, 32}, {42, 8}, 4);
        float legs = Union(Segment(p, {30, 38}, {26, 66}, 4), Segment(p, {66, 38}, {70, 66}, 4));
        float plates = Union(shapes::Box(p, {7, 34}, {3, 14}, 2), shapes::Box(p, {89, 34}, {3, 14}, 2));
        return Union(Union(wing, legs), plates);
    });
    static Sprite exhaust = Draw(96, 96, [](Vec2 p) {
        float pipe = shapes::Box(p, {40, 48}, {30, 11}, 5);
        float tip = std::fabs(Disc(p, {72, 48}, 15)) - 4.0f;
        // The tip is a ring from 11 to 19 pixels. The pipe runs on to x 70, inside the ring, so a
        // disc of 11 is cut from it to keep the opening hollow.
        return Union(Cut(pipe, Disc(p, {72, 48}, 11)), tip);
    });
    // A car from the side, facing right; the second set of details is on the other side.
    auto profile = [](bool facingLeft) {
        return Draw(96, 96, [facingLeft](Vec2 p) {
            // Mirrors the pixel, not the shapes: a point at x 10 is looked up at 86, so one
            // description serves both directions.
            if (facingLeft) p.x = 96 - p.x;
            float body = shapes::Box(p, {48, 56}, {42, 12}, 6);
            float cabin = shapes::Box(p, {42, 40}, {22, 12}, 9);
            float wheels = Union(Disc(p, {24, 70}, 11), Disc(p, {72, 70}, 11));
            // Arches of radius 14 are cut from the body before wheels of radius 11 are added,
            // which leaves a gap of 3 pixels round them.
            return Union(Cut(Union(body, cabin), Union(Disc(p, {24, 70}, 14), Disc(p, {72, 70}, 14))), wheels);
        });
    };
    static Sprite detail = profile(false);
    static Sprite detailOn = profile(true);
    switch (c) {
        case Category::Spoilers: return spoiler;
        case Category::Exhausts: return exhaust;
        case Category::Details: return detail;
        // Catches DetailOns, but also a category added later without a case of its own.
        default: return detailOn;
    }
}

// Bust, Head and Hair are separate sprites so that each can have its own colour. PartPicture
// stacks them at the same place and size, so the three must keep to one 96 by 96 grid.
const Sprite& Bust() {
    static Sprite s = Draw(96, 96, [](Vec2 p) { return shapes::Box(p, {48, 84}, {34, 16}, 14); });
    return s;
}
const Sprite& Head() {
    static Sprite s = Draw(96, 96, [](Vec2 p) { return Disc(p, {48, 42}, 20); });
    return s;
}
const Sprite& Hair() {
    // A disc of 21 less a slightly smaller one 10 pixels lower leaves a crescent. Its top is at y
    // 17, above the head's at 22.
    static Sprite s = Draw(96, 96, [](Vec2 p) { return Cut(Disc(p, {48, 38}, 21), Disc(p, {48, 48}, 20)); });
    return s;
}

// Signed distance to a polygon of either winding, convex or not.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    // Holds the squared distance until the end, so one square root is enough. The outline needs at
    // least one point and no two neighbours alike, the last and first included, since an edge's
    // squared length is a divisor below.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        // The offset from the point to its nearest place on the edge; the clamp stops at the ends,
        // so beyond them the distance is to the corner.
        Vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // Counts the edges crossed by a level line from the point towards one side, and flips the
        // sign at each. An odd count means inside, and so negative. With >= at one end and < at
        // the other, a corner exactly on the line is not counted twice.
        bool above = p.y >= v[i].y, below = p.y < v[j].y, left = e.x * w.y > e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// A decal's own outlines, fitted into the picture.
const Sprite& DecalIcon(int decal) {
    // Slots fill on first use, as in RimIcon, and `decal` must likewise be within the array.
    static Sprite icons[CarCatalogue::kDecals];
    Sprite& s = icons[decal];
    if (s) return s;
    const DecalLook& look = DecalLookOf(decal);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& shape : look.shapes) {
        for (Vec2 q : shape) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    Vec2 size = hi - lo;
    // Fits the longer side into 84 of the 96 pixels, leaving 6 at each end. A decal 2.1 by 0.7
    // metres gets 40 pixels to the metre and comes out 84 by 28. The floor of 1e-3 avoids dividing
    // by zero when the outlines have no extent.
    float scale = 84.0f / std::max({size.x, size.y, 1e-3f});
    Vec2 mid = (lo + hi) * 0.5f;
    // An outline's box: a pixel a pixel or more outside it is clear of the outline, and only
    // distances under a pixel shade the picture, so the box's distance serves there.
    std::vector<std::pair<Vec2, Vec2>> boxes;
    for (const auto& shape : look.shapes) {
        Vec2 a(1e9f), b(-1e9f);
        for (Vec2 q : shape) {
            a = glm::min(a, q);
            b = glm::max(b, q);
        }
        boxes.push_back({a, b});
    }
    s = Draw(96, 96, [&look, &boxes, scale, mid](Vec2 p) {
        // Pixels to metres: y grows down in the picture and up on the car.
        Vec2 q = mid + Vec2(p.x - 48, 48 - p.y) / scale;
        float d = 1e9f;
        for (std::size_t i = 0; i < look.shapes.size(); ++i) {
            // Zero on an axis where the pixel lies within the box, otherwise how far it is
            // outside; the length is then the distance to the box.
            Vec2 out = glm::max(glm::max(boxes[i].first - q, q - boxes[i].second), Vec2(0.0f));
            float clear = glm::length(out);
            // At 40 pixels to the metre, a point 0.05 metres clear is 2 pixels away and skips the
            // walk round the outline; at 0.01 metres it is 0.4 pixels away and needs the exact
            // distance.
            d = std::min(d, clear * scale > 1.0f ? clear : Polygon(q, look.shapes[i]));
        }
        // The search worked in metres, while the shading goes by distances in pixels.
        return d * scale;
    });
    return s;
}

// The sprite gets the bare pointer, so the image has to outlive the buttons that show it.
Sprite CoverSprite(const Image* image) {
    Sprite s;
    s.texture = image;
    return s;
}

// Raised by 20 to leave the foot of the button to the price: in a button 170 high the picture
// starts 53 from the bottom, and the price ends at 44. It takes no raycasts, so a press on it
// reaches the button.
UiImage* Picture(GameObject* parent, const std::string& name, const Vec4& color, const Sprite& sprite) {
    UiImage* img = CreateImage(parent, name, {{0.5f, 0.5f}, {0, 20}, {104, 104}}, color, sprite);
    img->raycastTarget = false;
    return img;
}

// A colour item: the colour itself; tints over a light ground, a little darker than on the car
// so the faint ones read. The stock neon is no glow at all.
void Swatch(GameObject* button, Category c, int i) {
    auto opaque = [](Rgba8 k) { return Vec4(k.r, k.g, k.b, 255) / 255.0f; };
    switch (c) {
        case Category::WindowTints: {
            Picture(button, "ground", {0.92f, 0.93f, 0.95f, 1}, Sprites::RoundedPanel());
            Vec4 glass = ToColor(ColourTables::GarageWindow(i));
            // Doubles the tint's strength and adds a quarter, capped at solid: an alpha of 0.2
            // shows as 0.65, and 0.4 would pass 1 and is held there.
            glass.a = std::min(1.0f, 0.25f + glass.a * 2.0f);
            Picture(button, "swatch", glass, Sprites::RoundedPanel());
            return;
        }
        case Category::Neons:
            if (i == 0) Picture(button, "swatch", kIconTint, Sprites::Cross());
            else Picture(button, "swatch", opaque(ColourTables::Neon(i)), Sprites::Circle());
            return;
        default: Picture(button, "swatch", opaque(ColourTables::Body(i)), Sprites::Circle());
    }
}

// A part: its own picture where one tells the items apart, else the category's with the number.
void PartPicture(GameObject* button, Category c, int i, const Menu& m) {
    switch (c) {
        case Category::Rims:
            // A grey disc behind, so the black rims read as well as the bright ones.
            Picture(button, "ground", {0.45f, 0.48f, 0.54f, 1}, Sprites::Circle());
            Picture(button, "picture", Vec4(RimLookOf(i).colour, 1), RimIcon(i));
            return;
        case Category::Decals:
            if (i == 0) {
                Picture(button, "picture", kIconTint, Sprites::Cross());
                return;
            }
            // A mid grey ground, on which the black and the white decals read alike.
            Picture(button, "ground", {0.55f, 0.57f, 0.62f, 1}, Sprites::RoundedPanel());
            Picture(button, "picture", Vec4(DecalLookOf(i).colour, 1), DecalIcon(i));
            return;
        case Category::Covers:
            if (i == 0 || i >= static_cast<int>(m.cover.size()) || !m.cover[static_cast<std::size_t>(i)]) {
                Picture(button, "picture", kIconTint, Sprites::Cross());
            } else {
                Picture(button, "picture", {1, 1, 1, 1}, CoverSprite(m.cover[static_cast<std::size_t>(i)]));
            }
            return;
        case Category::Drivers: {
            DriverLook look = DriverLookOf(i);
            Picture(button, "picture", Vec4(look.shirt, 1), Bust());
            Picture(button, "face", Vec4(look.skin, 1), Head());
            Picture(button, "hair", Vec4(look.hair, 1), Hair());
            return;
        }
        default: {
            // The part itself, drawn from the side it is seen on the car; the generic icon only
            // where there is no part to draw.
            struct View {
                const std::vector<Handle<GameObject>>* parts;
                float yaw, pitch;
            };
            const View view = c == Category::Spoilers   ? View{&m.spoyler, 150, 20}
                              : c == Category::Exhausts ? View{&m.egzoz, 160, 15}
                              : c == Category::Details  ? View{&m.detail, 90, 10}
                                                        : View{&m.detailon, -90, 10};
            const auto& parts = *view.parts;
            GameObject* part = i < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(i)].get() : nullptr;
            Sprite drawn = part ? PartRendering(*part, view.yaw, view.pitch) : Sprite{};
            if (drawn) Picture(button, "picture", {1, 1, 1, 1}, drawn);
            else Picture(button, "picture", kIconTint, i == 0 ? Sprites::Cross() : PartIcon(c));
        }
    }
}

// An item: a tile the shelf's grid places, its picture, its price (or "stock", or "owned") and,
// over it by hand, the lock and the selection frame.
void ItemButton(GameObject* strip, Menu* m, const CategoryInfo& info, int i) {
    const Vec2 tile{160, 170};
    Button* b = CreateButton(strip, std::string(info.handler) + "_" + std::to_string(i), {{0.5f, 0.5f}, {0, 0}, tile}, "", kItemColor);
    Want(&b->gameObject(), tile, 0, false);
    Category c = info.id;
    b->onClick.AddListener(m, [m, c, i] { m->ItemClick(c, i); });
    GameObject* o = &b->gameObject();
    if (info.look == ItemLook::Swatch) Swatch(o, c, i);
    else PartPicture(o, c, i, *m);

    Menu::Shelf& shelf = m->shelf(c);
    shelf.locks.resize(static_cast<std::size_t>(info.owned.items));
    shelf.marks.resize(static_cast<std::size_t>(info.owned.items));
    UiImage* mark = CreateImage(o, "selected", {{0.5f, 0.5f}, {0, 0}, tile + Vec2(6)}, kGold, SelectedFrame());
    mark->type = ImageType::Sliced;
    mark->raycastTarget = false;
    mark->gameObject().SetActive(false);
    shelf.marks[static_cast<std::size_t>(i)] = H(&mark->gameObject());
    const vd::Box foot{{0.5f, 0}, {0, 24}, {150, 40}};
    if (i == 0) {
        Text* stock = CreateLabel(o, "price", foot, TextKeys::garage_stock, 28);
        stock->raycastTarget = false;
        return;
    }
    int price = i < static_cast<int>(shelf.prices.size()) ? shelf.prices[static_cast<std::size_t>(i)] : kNotForSale;
    // The coin and the figure side by side, the pair centred whatever the figure's width.
    BoxContainer* costRow = CreateBox(o, "cost", false, 6);
    costRow->mainAlign = LayoutAlign::Center;
    GameObject* cost = &costRow->gameObject();
    cost->GetComponent<RectTransform>()->Place(foot.anchor, foot.position, foot.size);
    UiImage* coin = CreateImage(cost, "coin", {}, kGold, Sprites::Circle());
    coin->raycastTarget = false;
    Want(&coin->gameObject(), {28, 28}, 0, false);
    Text* t = CreateText(cost, "price", {}, price == kNotForSale ? "-" : Utilities::FormatN0(price), 28, TextAnchor::MiddleLeft);
    t->raycastTarget = false;
    Text* owned = CreateLabel(o, "owned", foot, TextKeys::garage_owned, 28);
    owned->color = {0.55f, 0.95f, 0.60f, 1};
    owned->raycastTarget = false;
    UiImage* lock = CreateImage(o, "lock", {{1, 1}, {-24, -24}, {40, 40}}, kGold, LockIcon());
    lock->raycastTarget = false;
    shelf.locks[static_cast<std::size_t>(i)] = H(&lock->gameObject());
    auto* tag = o->AddComponent<PriceTag>();
    tag->lock = H(&lock->gameObject());
    tag->price = H(cost);
    tag->owned = H(&owned->gameObject());
}

// ---- Screens ----

enum class Tuning { None, Suspension, Camber, Plate };

// One row of the table in BuildGarageScreens. Pointers to members let a single loop fill a
// different Menu field and call different handlers for each screen. A row has either `items` or a
// `tuning` other than None.
struct Screen {
    const char* open;
    const char* back;
    const char* field;  // the screen's name: the menu field that holds it
    Handle<GameObject> Menu::*screen;
    void (Menu::*openHandler)();
    void (Menu::*backHandler)();
    const char* title;
    const CategoryInfo* items;  // nullptr: a tuning screen
    Tuning tuning;
};

// A screen: its head along the top, the turntable in view through the open middle, and its
// strip of items or settings across the foot.
GameObject* ScreenPanel(GameObject* canvas, const Screen& s, Menu* m) {
    GameObject* p = CreateUiObject(canvas, s.field, {});
    p->GetComponent<RectTransform>()->Stretch();
    p->transform().SetLocalPosition({kParkedX, 0, 0});
    p->SetActive(false);
    auto* column = p->AddComponent<BoxContainer>();
    column->vertical = true;
    column->padding.top = 35;
    GameObject* top = &CreateBox(p, "Top", true, 0, {40, 40, 0, 0})->gameObject();
    Want(top, {0, 110});
    auto back = s.backHandler;
    PanelHead(top, s.back, s.title, [m, back] { (m->*back)(); });
    Want(CreateUiObject(p, "View", {}), {0, 0}, 1);
    return p;
}

// The strip across the foot of a screen, edge to edge however wide the screen is.
UiImage* Strip(GameObject* screen) { return CreateImage(screen, "strip", {}, kStripColor); }

void ItemStrip(GameObject* screen, Menu* m, const CategoryInfo& info) {
    // Eleven to a row, the block centred: the widest a 16:9 screen holds at the tiles' size.
    auto* grid = Strip(screen)->gameObject().AddComponent<GridContainer>();
    grid->columns = 11;
    grid->spacing = 10;
    grid->padding = {15, 15, 15, 15};
    grid->fillWidth = false;
    grid->mainAlign = LayoutAlign::Center;
    for (int i = 0; i < info.owned.items; ++i) ItemButton(&grid->gameObject(), m, info, i);
}

// A setting's row: its name right-aligned beside what sets it.
GameObject* TuningRow(GameObject* strip, const std::string& name, const char* label) {
    BoxContainer* row = CreateBox(strip, name + "Row", false, 80);
    row->mainAlign = LayoutAlign::Center;
    Want(&CreateLabel(&row->gameObject(), name + "Label", {}, label, 40, TextAnchor::MiddleRight)->gameObject(), {300, 70});
    return &row->gameObject();
}

Slider* SliderRow(GameObject* strip, const std::string& name, const char* label, float lo, float hi, float value, Menu* m,
                  void (Menu::*handler)()) {
    GameObject* row = TuningRow(strip, name, label);
    Slider* s = CreateSlider(row, name, {{0.5f, 0.5f}, {0, 0}, {900, 60}}, lo, hi, value);
    Want(&s->gameObject(), {900, 60}, 0, false);
    s->onValueChanged.AddListener(m, [m, handler](float) { (m->*handler)(); });
    return s;
}

void TuningStrip(GameObject* screen, Menu* m, Tuning t) {
    GameObject* strip = &Strip(screen)->gameObject();
    Want(strip, {0, 300});
    BoxContainer* rows = strip->AddComponent<BoxContainer>();
    rows->vertical = true;
    rows->spacing = 40;
    rows->padding.bottom = 55;
    rows->mainAlign = LayoutAlign::End;
    switch (t) {
        case Tuning::Suspension:
            // The range spans the coupling thresholds of the two handlers.
            m->slid_left = SliderRow(strip, "slid_left", TextKeys::garage_front, 0.05f, 0.3f, 0.15f, m, &Menu::Slider_Left)
                               ->HandleAs<Slider>();
            m->slid_right = SliderRow(strip, "slid_right", TextKeys::garage_rear, 0.05f, 0.3f, 0.15f, m, &Menu::Slider_Right)
                                ->HandleAs<Slider>();
            return;
        case Tuning::Camber:
            // Whole degrees: a tuner sets camber in steps, and the stored angle reads back as set.
            m->slid_camberFront =
                SliderRow(strip, "slid_camberFront", TextKeys::garage_front, -8, 8, 0, m, &Menu::Slider_CamberFront)->HandleAs<Slider>();
            m->slid_camberRear =
                SliderRow(strip, "slid_camberRear", TextKeys::garage_rear, -8, 8, 0, m, &Menu::Slider_CamberRear)->HandleAs<Slider>();
            m->slid_camberFront.get()->wholeNumbers = true;
            m->slid_camberRear.get()->wholeNumbers = true;
            return;
        case Tuning::Plate: {
            GameObject* row = TuningRow(strip, "Plate", TextKeys::settings_plate);
            // Thirteen letters: the stock plate, "VELMORA GAMES", is the longest the plate holds.
            InputField* plate = CreateInputField(row, "plakaField", {{0.5f, 0.5f}, {0, 0}, {740, 90}}, "", 13);
            Want(&plate->gameObject(), {740, 90}, 0, false);
            if (auto* ph = plate->placeholder.get()) {
                if (Text* txt = ph->GetComponent<Text>()) txt->gameObject().AddComponent<UILocalization>()->Key = TextKeys::garage_plate_hint;
            }
            plate->onValueChanged.AddListener(m, [m](const std::string&) { m->PlakaField(); });
            m->plakaField = plate->HandleAs<InputField>();
            return;
        }
        case Tuning::None: return;
    }
}

// Info returns a reference, so the table points at the category's own entry and not at a copy.
const CategoryInfo* Items(Category c) { return &Info(c); }

}  // namespace

void BuildGarageScreens(GameObject* canvas, GameObject* garage, Menu* m) {
    const Screen screens[] = {
        {"Jant", "Jant_back", "Jant_btn", &Menu::Jant_btn, &Menu::Jant, &Menu::Jant_back, TextKeys::garage_rims, Items(Category::Rims), Tuning::None},
        {"Renk", "Renk_back", "Renk_btn", &Menu::Renk_btn, &Menu::Renk, &Menu::Renk_back, TextKeys::garage_color, Items(Category::Colours), Tuning::None},
        {"Spoyler", "Spoyler_back", "Spoyler_btn", &Menu::Spoyler_btn, &Menu::Spoyler, &Menu::Spoyler_back, TextKeys::garage_spoiler,
         Items(Category::Spoilers), Tuning::None},
        {"Egzoz", "Egzoz_back", "Egzoz_btn", &Menu::Egzoz_btn, &Menu::Egzoz, &Menu::Egzoz_back, TextKeys::garage_exhaust,
         Items(Category::Exhausts), Tuning::None},
        {"Cam", "Cam_back", "Cam_btn", &Menu::Cam_btn, &Menu::Cam, &Menu::Cam_back, TextKeys::garage_window_tint,
         Items(Category::WindowTints), Tuning::None},
        {"Suspansiyon", "Suspansiyon_back", "Suspansiyon_btn", &Menu::Suspansiyon_btn, &Menu::Suspansiyon, &Menu::Suspansiyon_back,
         TextKeys::garage_suspension, nullptr, Tuning::Suspension},
        {"Plaka", "Plaka_back", "Plaka_btn", &Menu::Plaka_btn, &Menu::Plaka, &Menu::Plaka_back, TextKeys::garage_plate, nullptr, Tuning::Plate},
        {"Decal", "Decal_back", "Decal_btn", &Menu::Decal_btn, &Menu::Decal, &Menu::Decal_back, TextKeys::garage_decal,
         Items(Category::Decals), Tuning::None},
        {"Camber", "Camber_back", "Camber_btn", &Menu::Camber_btn, &Menu::Camber, &Menu::Camber_back, TextKeys::garage_camber, nullptr,
         Tuning::Camber},
        {"Detail", "Detail_back", "Detail_btn", &Menu::Detail_btn, &Menu::Detail, &Menu::Detail_back, TextKeys::garage_detail,
         Items(Category::Details), Tuning::None},
        {"DetailOn", "Detail_onback", "Detailon_btn", &Menu::Detailon_btn, &Menu::DetailOn, &Menu::Detail_onback,
         TextKeys::garage_detail_on, Items(Category::DetailOns), Tuning::None},
        {"Cover", "Cover_back", "Cover_btn", &Menu::Cover_btn, &Menu::Cover, &Menu::Cover_back, TextKeys::garage_cover,
         Items(Category::Covers), Tuning::None},
        {"Neon", "Neon_back", "Neon_btn", &Menu::Neon_btn, &Menu::Neon, &Menu::Neon_back, TextKeys::garage_neon, Items(Category::Neons),
         Tuning::None},
        {"Driver", "Driver_back", "Driver_btn", &Menu::Driver_btn, &Menu::Driver, &Menu::Driver_back, TextKeys::garage_driver,
         Items(Category::Drivers), Tuning::None},
    };
    // The fourteen categories in two columns down the left, clear of the turntable, the block
    // centred in the height below the head.
    BoxContainer* lists = CreateBox(garage, "Categories", false, 20);
    Want(&lists->gameObject(), {0, 0}, 1);
    BoxContainer* columns[2] = {CreateBox(&lists->gameObject(), "CategoriesLeft", true, 14),
                                CreateBox(&lists->gameObject(), "CategoriesRight", true, 14)};
    for (BoxContainer* c : columns) Want(&c->gameObject(), {0, 0}, 0, false);
    for (int i = 0; i < 14; ++i) {
        const Screen& s = screens[i];
        auto open = s.openHandler;
        Button* b = CreateHandlerButton(&columns[i / 7]->gameObject(), s.open, {{0.5f, 0.5f}, {0, 0}, {320, 96}}, s.title,
                                        [m, open] { (m->*open)(); }, kBlue);
        Want(&b->gameObject(), {320, 96});

        GameObject* screen = ScreenPanel(canvas, s, m);
        m->*(s.screen) = H(screen);
        if (s.items) ItemStrip(screen, m, *s.items);
        else TuningStrip(screen, m, s.tuning);
    }
}

void BuildGarageDecorations(World& w) {
    auto stand = PartMaterial("GarageStand", MaterialKind::Opaque, {0.30f, 0.32f, 0.37f, 1}, 0.4f);
    auto tyre = PartMaterial("GarageTyre", MaterialKind::Opaque, {0.05f, 0.05f, 0.06f, 1}, 0.2f);
    auto rim = PartMaterial("GarageRim", MaterialKind::Opaque, {0.85f, 0.66f, 0.22f, 1}, 0.8f);
    auto coin = PartMaterial("GarageCoin", MaterialKind::Opaque, {1.0f, 0.80f, 0.25f, 1}, 0.9f);
    // A wheel on each side of the turntable: a wheel looks the same half a turn on, so each
    // repetition of the spin starts where the last one ended.
    const Vec3 spots[] = {{-4.6f, 0, -2.2f}, {3.0f, 0, -4.6f}};
    for (int i = 0; i < 2; ++i) {
        GameObject* base = w.CreateObject("WheelStand" + std::to_string(i));
        // Half the stand's height of 0.6, so that it rests on the floor.
        base->transform().SetPosition(spots[i] + Vec3(0, 0.3f, 0));
        base->AddComponent<MeshRenderer>(Mesh::Cylinder(0.45f, 0.6f, 20), stand);
        // A parent without a mesh, so the turning stays apart from the tilt of the wheel and the
        // coin beneath it. At 0.75 above the stand's middle, the wheel, 0.42 in radius, clears the
        // stand's top by 0.03.
        GameObject* spin = w.CreateObject("WheelDisplay", base);
        spin->transform().SetLocalPosition({0, 0.75f, 0});
        GameObject* wheel = w.CreateObject("tyre", spin);
        wheel->transform().SetLocalEulerAngles({0, 0, 90});
        wheel->AddComponent<MeshRenderer>(Mesh::Torus(0.3f, 0.12f, 24, 10), tyre);
        // A child of the tyre, so it shares its tilt. Its radius of 0.26 is more than the hole's
        // 0.3 - 0.12 = 0.18, which closes the hole, and its width of 0.16 stays within the tyre's
        // 0.24.
        GameObject* face = w.CreateObject("rim", wheel);
        face->AddComponent<MeshRenderer>(Mesh::Cylinder(0.26f, 0.16f, 20), rim);
        GameObject* token = w.CreateObject("coin", spin);
        token->transform().SetLocalPosition({0, 1.5f, 0});
        token->transform().SetLocalEulerAngles({90, 0, 0});
        token->AddComponent<MeshRenderer>(Mesh::Cylinder(0.16f, 0.04f, 20), coin);
        spin->AddComponent<Rotate>()->alt = H(token);
    }
}

}  // namespace vd
