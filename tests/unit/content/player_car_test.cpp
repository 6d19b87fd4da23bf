/*
 * Builds the player's car in a test world and checks that the finished object is complete, from
 * physics and catalogue items to lamps, mirror, needles and wipers. Each test calls MakeCar first,
 * because car, parts and controller() describe the car it makes. The checks then follow the
 * handles in parts into the car's object tree, and compare names, parents, active flags, and
 * shared meshes and materials by identity. Tests that depend on the resting pose step the world
 * with Seconds before they measure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../garage/car_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/draw_plan.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {
// The true argument takes in renderers on inactive objects too. Without it each catalogue item
// that is not on show would seem to have nothing to draw.
bool HasLooks(GameObject* o) { return !o->GetComponentsInChildren<MeshRenderer>(true).empty(); }
}  // namespace

TEST_F(CarTest, PlayerCarIsCarZeroOnTheVehiclePackage) {
    MakeCar();
    EXPECT_EQ(car->name(), "Car_0");
    EXPECT_EQ(car->tag(), "Player");
    // An assertion rather than an expectation, since the lines below read through parts and must
    // not run when it is null.
    ASSERT_NE(parts, nullptr);
    EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
    EXPECT_GE(car->GetComponents<Collider>().size(), 2u);
    ASSERT_TRUE(parts->vehicle);
    // Wheel i has to mean the same corner in the controller and in parts, or a rim hung on one
    // wheel would turn with another.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(controller().wheels[i].visual.get(), parts->wheels[i].get()) << i;
    EXPECT_EQ(FindCarParts(world.CreateObject("other")), nullptr);
}

TEST_F(CarTest, PlayerCarSettlesOnItsWheelsWithoutTouchingTheGround) {
    MakeCar();
    Seconds(2.0);
    EXPECT_LT(std::abs(controller().speed()), 0.05f);
    for (const Wheel& w : controller().wheels) EXPECT_TRUE(w.grounded);
    // The hull's underside stays clear of the road at rest.
    float y = car->transform().position().y;
    // Together with the next line this holds the resting height between 0.26 and 0.8: above 0.26
    // so that the hull, 0.11 below the origin, has more than 0.15 of clearance.
    EXPECT_GT(y - 0.11f, 0.15f);
    EXPECT_LT(y, 0.8f);
}

TEST_F(CarTest, EveryCategoryCarriesItsCatalogueWithOnlyTheStockItemShown) {
    MakeCar();
    struct Category {
        const char* name;
        const std::vector<Handle<GameObject>>* items;
        std::size_t count;
        // False where item 0 may be an empty object standing for nothing fitted; the loop then
        // skips the renderer check for that item alone.
        bool stockHasLooks;
    };
    const Category categories[] = {
        {"spoilers", &parts->spoilers, 21, true},  {"decals", &parts->decals, 22, false},
        {"details", &parts->details, 21, false},   {"detailOns", &parts->detailOns, 21, false},
        {"exhausts", &parts->exhausts, 21, true},
    };
    for (const Category& c : categories) {
        ASSERT_EQ(c.items->size(), c.count) << c.name;
        EXPECT_EQ(ShownCount(*c.items), 1) << c.name;
        EXPECT_EQ(ShownIndex(*c.items), 0) << c.name;
        for (std::size_t i = 0; i < c.count; ++i) {
            GameObject* o = (*c.items)[i].get();
            ASSERT_NE(o, nullptr) << c.name << " " << i;
            EXPECT_TRUE(o->transform().IsChildOf(car->transform())) << c.name << " " << i;
            if (i > 0 || c.stockHasLooks) { EXPECT_TRUE(HasLooks(o)) << c.name << " " << i << " has nothing to show"; }
        }
    }
    for (int s = 0; s < CarCatalogue::kRimStyles; ++s) {
        for (int w = 0; w < 4; ++w) {
            GameObject* rim = parts->rims[s].jant[w].get();
            ASSERT_NE(rim, nullptr);
            // On the wheel visual, so it spins and steers with the wheel.
            EXPECT_EQ(rim->transform().parent(), &parts->wheels[w]->transform());
            // Each wheel carries all the rim styles at once, and the active flag picks one, so
            // style 0 must be on at all four wheels.
            EXPECT_EQ(rim->activeSelf(), s == 0);
        }
    }
    ASSERT_EQ(parts->covers.size(), 21u);
    EXPECT_EQ(parts->covers[0], nullptr);
    // Counts addresses, not pixels: slot 0 is null, so slots 1 to 20 must hold twenty separate
    // images, and one image used in two slots would leave 19.
    std::set<const Image*> distinct;
    for (std::size_t i = 1; i < parts->covers.size(); ++i) {
        ASSERT_NE(parts->covers[i], nullptr);
        EXPECT_FALSE(parts->covers[i]->empty());
        distinct.insert(parts->covers[i]);
    }
    EXPECT_EQ(distinct.size(), 20u);
}

TEST_F(CarTest, RimStylesDifferFromEachOther) {
    MakeCar();
    // A style counts as different when either its mesh or its material differs, so two styles may
    // share a mesh in different finishes. Only a repeat of the whole pair shrinks the set.
    std::set<std::pair<const Mesh*, const Material*>> looks;
    for (int s = 0; s < CarCatalogue::kRimStyles; ++s) {
        auto* r = parts->rims[s].jant[0]->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        looks.insert({r->mesh.get(), r->material()});
        // The four rims of a style share one mesh and material, so they draw as one batch.
        for (int w = 1; w < 4; ++w) EXPECT_EQ(parts->rims[s].jant[w]->GetComponent<MeshRenderer>()->mesh, r->mesh);
    }
    EXPECT_EQ(looks.size(), 21u);
}

TEST_F(CarTest, NamedPartsAreReachableAndLampsStartOff) {
    MakeCar();
    struct Named {
        const char* name;
        GameObject* object;
        bool shown;
    };
    const Named named[] = {
        {"stop", parts->stop.get(), false},
        {"reverseLight", parts->reverseLight.get(), false},
        {"leftSignal", parts->leftSignal.get(), false},
        {"rightSignal", parts->rightSignal.get(), false},
        {"neon", parts->neon.get(), false},
        {"wiperL", parts->wiperL.get(), true},
        {"wiperR", parts->wiperR.get(), true},
        {"interiorView", parts->interiorView.get(), true},
        {"ibre_gaz", parts->ibreGaz.get(), true},
        {"ibre_hiz", parts->ibreHiz.get(), true},
        {"driverSeat", parts->driverSeat.get(), true},
        {"cam_Mirror", parts->camMirror.get(), true},
        {"image_Mirror", parts->imageMirror.get(), true},
        {"plate_front", parts->plateFront.get(), true},
        {"plate_back", parts->plateBack.get(), true},
    };
    for (const Named& n : named) {
        ASSERT_NE(n.object, nullptr) << n.name;
        EXPECT_EQ(n.object->name(), n.name);
        EXPECT_EQ(n.object->activeSelf(), n.shown) << n.name;
        EXPECT_TRUE(n.object->transform().IsChildOf(car->transform())) << n.name;
    }
    EXPECT_EQ(parts->plateFrontText->text(), "VELMORA GAMES");
}

TEST_F(CarTest, PartsWearTheCarsSharedMaterials) {
    MakeCar();
    // Compares the shared pointers themselves, so a copy with equal colours does not count:
    // repainting through parts reaches only renderers that hold this very material. All slots are
    // searched because a renderer can have several.
    auto uses = [](GameObject* o, const std::shared_ptr<Material>& m) {
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true)) {
            for (const auto& mat : r->materials) {
                if (mat == m) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(uses(&car->transform().Find("body")->gameObject(), parts->bodyMaterial));
    EXPECT_TRUE(uses(&car->transform().Find("glass")->gameObject(), parts->glassMaterial));
    EXPECT_TRUE(uses(parts->neon.get(), parts->neonMaterial));
    EXPECT_TRUE(uses(parts->spoilers[1].get(), parts->bodyMaterial));  // a painted spoiler
    EXPECT_EQ(parts->glassMaterial->kind(), MaterialKind::Transparent);
    // Two cars do not share paint: the garage car and a level car can differ.
    GameObject* second = MakePlayerCar(world, Vec3(5, 0.6f, 0), 0);
    EXPECT_NE(FindCarParts(second)->bodyMaterial, parts->bodyMaterial);
}

TEST_F(CarTest, TheMirrorSeesTheRoadBehindAndNoneOfTheCarItself) {
    MakeCar();
    Seconds(1);
    auto* cam = parts->camMirror->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    std::vector<DrawItem> items;
    CollectDrawItems(world, items);
    DrawPlan plan;
    const Vec3 eye = cam->transform().position();
    // The mirror camera starts disabled, so its view is planned by hand: collect the world's draw
    // items, then cull them with the camera's own frustum. The aspect of 256 to 96 is that of its
    // render target; another ratio would widen or narrow what counts as seen.
    PlanDraws(items, Frustum::FromMatrix(cam->ViewProjection(256.0f / 96.0f)), eye, 0xFFFFFFFFu, false, plan);
    const std::set<std::string> own = {"CarBody", "CarGlass", "CarTrim", "CarInterior", "PartBlack", "CarTaillight"};
    // The transparent list matters as much as the opaque one, since the car's glass is drawn from
    // there.
    for (const auto* list : {&plan.opaque, &plan.transparent}) {
        for (const DrawBatch& b : *list) EXPECT_EQ(own.count(b.material->name()), 0u) << b.material->name();
    }
    // Looking back, a little down: the road from a few metres behind the tail to the horizon.
    const Vec3 ahead = cam->transform().forward();
    // Forward vectors have length one, so a dot product under -0.99 means within about 8 degrees
    // of straight back, and a y between -0.1 and 0 means tilted down by less than 6 degrees.
    EXPECT_LT(glm::dot(ahead, car->transform().forward()), -0.99f);
    EXPECT_LT(ahead.y, 0);
    EXPECT_GT(ahead.y, -0.1f);
}

TEST_F(CarTest, MirrorCameraLooksBackIntoASmallTarget) {
    MakeCar();
    auto* cam = parts->camMirror->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->targetWidth(), 256);
    EXPECT_EQ(cam->targetHeight(), 96);
    EXPECT_NE(parts->mirrorTexture, 0u);
    // The camera draws into the same texture that the mirror's screen shows, checked at the end of
    // this test. If the two ids parted, the mirror would show something other than this camera's
    // view.
    EXPECT_EQ(cam->targetTexture(), parts->mirrorTexture);
    EXPECT_FALSE(cam->enabled());  // switched on by whoever shows the mirror image
    EXPECT_LT(glm::dot(parts->camMirror->transform().forward(), car->transform().forward()), -0.99f);
    auto* screen = parts->imageMirror->GetComponent<MirrorScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->texture.renderTarget, parts->mirrorTexture);
}

TEST_F(CarTest, NeedlesAndWipersTurnAboutTheirOwnZ) {
    MakeCar();
    // The dashboard writes (x, 180, angle); a needle at 90 must point elsewhere than at 0.
    Transform& needle = parts->ibreHiz->transform();
    Mesh& mesh = *needle.gameObject().GetComponent<MeshRenderer>()->mesh;
    mesh.RecalculateBounds();
    // The middle of the bounds serves as a point away from the pivot. A quarter turn moves a point
    // by 1.41 times its distance from the axis, so passing the 0.02 limit below needs a distance
    // of over 0.014; a needle centred on its pivot would fail.
    Vec3 tip = mesh.bounds.center();
    needle.SetLocalEulerAngles({0, 180, 0});
    Vec3 at0 = needle.TransformPoint(tip);
    needle.SetLocalEulerAngles({0, 180, 90});
    Vec3 at90 = needle.TransformPoint(tip);
    EXPECT_GT(glm::distance(at0, at90), 0.02f);
    // Seen from the driver's seat the speed needle rests on the lower left of its dial.
    Vec3 dial = needle.position();
    // Undoing the car's rotation makes the signs mean the driver's left and low, whichever way the
    // car stands in the world.
    Vec3 local0 = glm::inverse(car->transform().rotation()) * (at0 - dial);
    EXPECT_LT(local0.x, 0.0f);
    EXPECT_LT(local0.y, 0.0f);
}

TEST_F(CarTest, WiperArmsSweepAcrossTheWindscreen) {
    MakeCar();
    // The windscreen's plane in the car's frame: from its foot (y 0.6, z 1.0) up to the roof.
    const Vec3 foot(0, 0.6f, 1.0f);
    // The glass leans back, so its normal points up and forward, about (0, 0.86, 0.51) once
    // normalised. A tip at y 0.8, z 0.7 lies 0.2 above and 0.3 behind the foot, which gives 0.17 -
    // 0.15, about 0.02 off the glass.
    const Vec3 normal = glm::normalize(Vec3(0, 0.88f, 0.52f));
    const struct {
        GameObject* arm;
        Vec3 rest;
    } wipers[] = {{parts->wiperL.get(), {-32, -10, 0}}, {parts->wiperR.get(), {-44, -10, 0}}};
    for (const auto& w : wipers) {
        float restHeight = 0;
        for (float sweep : {0.0f, 40.0f, 80.0f}) {
            // The in-car buttons turn the arm's local z from its rest angles.
            w.arm->transform().SetLocalEulerAngles(Vec3(w.rest.x, w.rest.y, sweep));
            // A point half a unit out along the arm goes to world space and then into the car's
            // frame, where the plane above is defined.
            Vec3 tip = car->transform().InverseTransformPoint(w.arm->transform().TransformPoint({0.5f, 0, 0.02f}));
            float aboveGlass = glm::dot(tip - foot, normal);
            EXPECT_GT(aboveGlass, -0.02f) << w.arm->name() << " at " << sweep << " sinks into the glass";
            EXPECT_LT(aboveGlass, 0.12f) << w.arm->name() << " at " << sweep << " floats off the glass";
            EXPECT_LT(std::abs(tip.x), 0.8f) << w.arm->name() << " at " << sweep;
            // The sweep of 0 must stay first in the list, because the rise at 80 is measured from
            // the height stored here.
            if (sweep == 0) restHeight = tip.y;
            if (sweep == 80) { EXPECT_GT(tip.y - restHeight, 0.2f) << w.arm->name() << " does not sweep up"; }
        }
    }
}
