/*
 * Checks what a camera sees and what gets drawn from it. The first half covers projection, render
 * targets, the choice of the main camera and the frustum test. The second half builds draw items
 * by hand and passes them to PlanDraws, which culls, groups and sorts them into batches that index
 * one shared list of instance matrices. The collecting test covers the step before that, where a
 * world's renderers become draw items.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_plan.h"
#include "platform/render/mesh_renderer.h"

using namespace vd;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    Camera* MakeCamera(const Vec3& position, const Vec3& euler) {
        GameObject* o = world.CreateObject("Camera");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->nearClipPlane = 0.5f;
        c->farClipPlane = 100;
        c->fieldOfView = 60;
        return c;
    }
    World world;
};

}  // namespace

// Whatever way the camera faces, what lies to its right shows right of centre and what lies above
// shows above: a mirrored picture would put the rear-view mirror and the steering on the wrong side.
TEST_F(CameraTest, RightOfTheCameraProjectsRightOfCentreAndUpProjectsUp) {
    const Vec3 headings[] = {{0, 0, 0}, {0, 90, 0}, {0, 200, 0}, {20, 45, 0}, {-30, 300, 0}};
    for (const Vec3& euler : headings) {
        Camera* c = MakeCamera({3, 2, -4}, euler);
        Transform& t = c->transform();
        // Everything is measured from the camera's own axes, so the same expectations hold for
        // each heading.
        Vec3 ahead = t.position() + t.forward() * 10.0f;
        Vec3 centre = c->WorldToViewportPoint(ahead, 16.0f / 9.0f);
        Vec3 right = c->WorldToViewportPoint(ahead + t.right() * 2.0f, 16.0f / 9.0f);
        Vec3 up = c->WorldToViewportPoint(ahead + t.up() * 2.0f, 16.0f / 9.0f);
        EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
        // The z of a viewport point is the distance along the view direction, not a depth buffer
        // value.
        EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
        // At 10 m the view is about 10.3 m wide to each side, so 2 m to the right lands near 0.60.
        // Upwards the half height is about 5.8 m, which gives about 0.67.
        EXPECT_GT(right.x, 0.55f) << "heading " << euler.y;
        EXPECT_NEAR(right.y, 0.5f, 1e-4f);
        EXPECT_GT(up.y, 0.55f) << "heading " << euler.y;
        EXPECT_LT(c->WorldToViewportPoint(t.position() - t.forward(), 1.0f).z, 0) << "behind reads negative";
    }
    // The game's +X is to the right of a camera that looks down +Z.
    Camera* plain = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(plain->WorldToViewportPoint({1, 0, 5}, 1.0f).x, 0.5f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarPlanesToTheGlDepthRange) {
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    Mat4 p = c->ProjectionMatrix(1.5f);
    // The points lie on +Z because camera space looks down +Z here. With w equal to z, the near
    // point comes out as -0.5 / 0.5 = -1 and the far one as 100 / 100 = 1.
    Vec4 n = p * Vec4(0, 0, 0.5f, 1), f = p * Vec4(0, 0, 100, 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ViewIgnoresTheScaleOfParents) {
    GameObject* parent = world.CreateObject("Rig");
    parent->transform().SetLocalScale({3, 3, 3});
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    c->transform().SetParent(&parent->transform());
    Vec3 p = c->WorldToViewportPoint({1, 0, 5}, 1.0f);
    Camera* unscaled = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vec3 q = unscaled->WorldToViewportPoint({1, 0, 5}, 1.0f);
    EXPECT_NEAR(p.x, q.x, 1e-5f);
    // Depth is the telling value: an even scale changes x and z alike, so the projected x would
    // stay the same while the distance would shrink from 5 to about 1.67.
    EXPECT_NEAR(p.z, q.z, 1e-4f);
}

TEST_F(CameraTest, TargetTextureIdsAreDistinctAndSurviveAResize) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    std::uint32_t ida = a->SetTargetTexture(256, 128);
    std::uint32_t idb = b->SetTargetTexture(64, 64);
    // Zero is kept free, so that an id of 0 cannot be mistaken for a real target.
    EXPECT_NE(ida, 0u);
    EXPECT_NE(ida, idb);
    // A new size keeps the id, so whatever refers to the texture by it needs no update.
    EXPECT_EQ(a->SetTargetTexture(512, 256), ida);
    EXPECT_EQ(a->targetWidth(), 512);
    EXPECT_EQ(b->SetTargetTexture(0, -5), idb);
    EXPECT_EQ(b->targetWidth(), 1) << "a zero size is clamped, not a broken framebuffer";
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestScreenCamera) {
    Camera* mirror = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The lowest depth of all, so a choice made by depth alone would wrongly pick this camera.
    mirror->depth = -5;
    mirror->SetTargetTexture(32, 32);
    Camera* high = MakeCamera({0, 0, 0}, {0, 0, 0});
    high->depth = 3;
    Camera* low = MakeCamera({0, 0, 0}, {0, 0, 0});
    low->depth = 1;
    world.FlushCreated();  // cameras count once enabled, which happens when their objects wake
    EXPECT_EQ(Camera::main(), low) << "render-target cameras are never the main camera";
    high->gameObject().SetTag("MainCamera");
    // The tag wins although this camera's depth of 3 is above the other's 1.
    EXPECT_EQ(Camera::main(), high);
}

namespace {
struct CullCase {
    const char* what;
    Bounds box;
    CullResult expected;
};
}  // namespace

// Camera at the origin looking down +Z, 60 degrees high, square view, clip 0.5 to 100.
TEST_F(CameraTest, FrustumSortsBoxesIntoOutsideStraddlingAndInside) {
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    Frustum f = Frustum::FromMatrix(c->ViewProjection(1.0f));
    // With 60 degrees and a square view, half the width is about 0.577 times the distance. The
    // right-edge box has its near inner corner inside (5 against 5.2 at z 9) and its far outer
    // corner outside (7 against 6.35 at z 11), so it straddles. The box around the camera is not
    // fully beyond any plane, so it must not be culled.
    const CullCase cases[] = {
        {"ahead", {{-1, -1, 9}, {1, 1, 11}}, CullResult::Inside},
        {"behind", {{-1, -1, -11}, {1, 1, -9}}, CullResult::Outside},
        {"past the far plane", {{-1, -1, 101}, {1, 1, 103}}, CullResult::Outside},
        {"across the far plane", {{-1, -1, 99}, {1, 1, 101}}, CullResult::Intersects},
        {"across the near plane", {{-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.8f}}, CullResult::Intersects},
        {"far right, outside the view", {{20, -1, 9}, {22, 1, 11}}, CullResult::Outside},
        {"straddling the right edge", {{5, -1, 9}, {7, 1, 11}}, CullResult::Intersects},
        {"above the view", {{-1, 30, 9}, {1, 32, 11}}, CullResult::Outside},
        {"around the camera", {{-50, -50, -50}, {50, 50, 50}}, CullResult::Intersects},
    };
    for (const CullCase& k : cases) EXPECT_EQ(f.Test(k.box), k.expected) << k.what;
}

namespace {

// The item borrows its mesh and material, so the test's own variables must keep them alive until
// planning is over.
DrawItem Item(const Mesh* mesh, const Material* mat, const Vec3& at) {
    DrawItem it;
    it.mesh = mesh;
    it.material = mat;
    it.model = glm::translate(Mat4(1.0f), at);
    // Culling goes by these world bounds, so they have to be derived from the same matrix that
    // places the mesh.
    it.worldBounds = mesh->bounds.Transformed(it.model);
    return it;
}

// There is no view matrix, so world space is camera space and an item's z is its distance. The far
// plane at 200 keeps items as far out as 150 in view.
Frustum LookingDownZ() {
    Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 200.0f);
    return Frustum::FromMatrix(proj);
}

}  // namespace

TEST(DrawPlan, EqualMeshAndMaterialShareOneInstancedBatchNearestFirst) {
    auto cone = Mesh::Cone(1, 2), box = Mesh::Box({1, 1, 1});
    auto green = Material::Make("Green", MaterialKind::Opaque, {0, 1, 0, 1});
    auto red = Material::Make("Red", MaterialKind::Opaque, {1, 0, 0, 1});
    std::vector<DrawItem> items = {
        Item(cone.get(), green.get(), {0, 0, 30}), Item(box.get(), green.get(), {0, 0, 12}),
        Item(cone.get(), green.get(), {0, 0, 10}), Item(cone.get(), red.get(), {0, 0, 11}),
        Item(cone.get(), green.get(), {0, 0, 20}), Item(cone.get(), green.get(), {0, 0, -20}),  // behind: culled
    };
    DrawPlan plan;
    // The arguments after the frustum are the eye position, a mask that lets every layer through,
    // false for a pass that is not the shadow pass, and the plan to fill.
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan);
    EXPECT_EQ(plan.culled, 1u);
    // Green cones, the green box and the red cone: a difference in either mesh or material is
    // enough to split a batch.
    ASSERT_EQ(plan.opaque.size(), 3u);
    const DrawBatch* greenCones = nullptr;
    for (const DrawBatch& b : plan.opaque) {
        if (b.mesh == cone.get() && b.material == green.get()) greenCones = &b;
    }
    ASSERT_NE(greenCones, nullptr);
    ASSERT_EQ(greenCones->instanceCount, 3u);
    // Column 3 of the matrix holds the translation, so its z tells which item an instance came
    // from. The green cones were given as 30, 10 and 20 and must be stored as 10, 20 and 30.
    float z0 = plan.instances[greenCones->firstInstance][3].z, z2 = plan.instances[greenCones->firstInstance + 2][3].z;
    EXPECT_FLOAT_EQ(z0, 10);
    EXPECT_FLOAT_EQ(z2, 30);
    EXPECT_EQ(plan.instances.size(), 5u);
}

TEST(DrawPlan, BatchesGoFrontToBackWithinEachKindOfMaterial) {
    // Made far first, so that neither creation order nor material ids happen to give the answer.
    auto box = Mesh::Box({1, 1, 1});
    auto far = Material::Make("Far", MaterialKind::Opaque, Vec4(1));
    auto mid = Material::Make("Mid", MaterialKind::Opaque, Vec4(1));
    auto leaves = Material::Make("Leaves", MaterialKind::Cutout, Vec4(1));
    auto nearMat = Material::Make("Near", MaterialKind::Opaque, Vec4(1));
    // The leaves are the nearest item at z 5 and must still come last, while the two "Far" boxes
    // share one batch.
    std::vector<DrawItem> items = {
        Item(box.get(), far.get(), {0, 0, 60}), Item(box.get(), leaves.get(), {0, 0, 5}),
        Item(box.get(), mid.get(), {0, 0, 30}), Item(box.get(), nearMat.get(), {0, 0, 10}),
        Item(box.get(), far.get(), {0, 0, 70}),
    };
    DrawPlan plan;
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan);
    std::vector<const Material*> order;
    for (const DrawBatch& b : plan.opaque) order.push_back(b.material);
    EXPECT_EQ(order, (std::vector<const Material*>{nearMat.get(), mid.get(), far.get(), leaves.get()}))
        << "cutouts stay after the opaque batches, however near";
}

TEST(DrawPlan, GlassComesAfterInItsOwnListFarthestFirst) {
    auto pane = Mesh::Box({1, 1, 0.1f});
    auto glass = Material::Make("Glass", MaterialKind::Transparent, {1, 1, 1, 0.3f});
    std::vector<DrawItem> items = {Item(pane.get(), glass.get(), {0, 0, 5}), Item(pane.get(), glass.get(), {0, 0, 50}),
                                   Item(pane.get(), glass.get(), {0, 0, 20})};
    DrawPlan plan;
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan);
    EXPECT_TRUE(plan.opaque.empty());
    // The panes share mesh and material but still get a batch each. Blending needs them drawn from
    // back to front, and other glass may have to go in between.
    ASSERT_EQ(plan.transparent.size(), 3u);
    float z[3];
    for (int i = 0; i < 3; ++i) z[i] = plan.instances[plan.transparent[i].firstInstance][3].z;
    EXPECT_FLOAT_EQ(z[0], 50);
    EXPECT_FLOAT_EQ(z[1], 20);
    EXPECT_FLOAT_EQ(z[2], 5);
}

TEST(DrawPlan, ShadowPassTakesOnlySolidCastersAndMasksSkipLayers) {
    auto box = Mesh::Box({1, 1, 1});
    auto solid = Material::Make("Solid", MaterialKind::Opaque, Vec4(1));
    auto glass = Material::Make("Glass", MaterialKind::Transparent, Vec4(1));
    auto lamp = Material::Make("Lamp", MaterialKind::Emissive, Vec4(1));
    std::vector<DrawItem> items = {Item(box.get(), solid.get(), {0, 0, 10}), Item(box.get(), glass.get(), {0, 0, 10}),
                                   Item(box.get(), lamp.get(), {0, 0, 10}), Item(box.get(), solid.get(), {1, 0, 10})};
    // Solid like the first item, so only this flag can keep it out of the shadow pass.
    items[3].castShadows = false;
    DrawPlan plan;
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, true, plan);
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_EQ(plan.opaque[0].instanceCount, 1u);
    EXPECT_TRUE(plan.transparent.empty());

    items[0].layer = 5;
    // The same plan is filled again, so PlanDraws has to start it afresh; the batch left from the
    // shadow pass would raise the count to 3. The glass goes to the transparent list and is not
    // counted here.
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~(1u << 5), false, plan);
    std::uint32_t drawn = 0;
    for (const DrawBatch& b : plan.opaque) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 2u) << "the solid on layer 5 is masked out; the non-caster and the lamp remain";
}

TEST(DrawPlan, ItemsALampReachesBatchApart) {
    auto box = Mesh::Box({1, 1, 1});
    auto solid = Material::Make("Solid", MaterialKind::Opaque, Vec4(1));
    std::vector<DrawItem> items = {Item(box.get(), solid.get(), {0, 0, 10}), Item(box.get(), solid.get(), {30, 0, 60}),
                                   Item(box.get(), solid.get(), {0, 0, 12})};
    DrawPlan plan;
    // The lamp is a sphere at (0, 2, 11) with radius 3. The boxes at z 10 and 12 are each about
    // 2.2 m from its centre, while the third is far out of reach. Without the lamp all three would
    // share one batch.
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan, {Vec4(0, 2, 11, 3)});
    ASSERT_EQ(plan.opaque.size(), 2u);
    for (const DrawBatch& b : plan.opaque) EXPECT_EQ(b.instanceCount, b.lampLit ? 2u : 1u);
}

TEST_F(CameraTest, CollectSkipsDisabledRenderersAndInactiveObjects) {
    auto box = Mesh::Box({1, 1, 1});
    auto mat = Material::Make("M", MaterialKind::Opaque, Vec4(1));
    GameObject* a = world.CreateObject("A");
    a->AddComponent<MeshRenderer>(box, mat);
    GameObject* b = world.CreateObject("B");
    b->AddComponent<MeshRenderer>(box, mat)->SetEnabled(false);
    GameObject* c = world.CreateObject("C");
    c->AddComponent<MeshRenderer>(box, mat);
    c->SetActive(false);
    GameObject* d = world.CreateObject("D");
    d->AddComponent<MeshRenderer>(box, nullptr);
    world.FlushCreated();
    std::vector<DrawItem> items;
    CollectDrawItems(world, items);
    // Only A qualifies: B's renderer is disabled, C is inactive and D has no material.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, box.get());

    // Membership follows every later change: enabling, waking the object, destroying, another world.
    b->GetComponent<MeshRenderer>()->SetEnabled(true);
    c->SetActive(true);
    // The object stays in the world until RemoveDestroyed, but collecting must leave it out from
    // now on.
    Destroy(a);
    World other;
    other.CreateObject("E")->AddComponent<MeshRenderer>(box, mat);
    other.FlushCreated();
    {
        World gone;
        gone.CreateObject("F")->AddComponent<MeshRenderer>(box, mat);
        gone.FlushCreated();
    }  // deleted without hooks: must not be left behind in the list
    // The vector still holds the item from the first call, so it has to be cleared here or the
    // count would be 3.
    CollectDrawItems(world, items);
    EXPECT_EQ(items.size(), 2u) << "B and C; A is destroyed this frame, E is in another world";
    world.RemoveDestroyed();
    CollectDrawItems(world, items);
    EXPECT_EQ(items.size(), 2u);
}

TEST(DrawPlan, ItemsBeyondTheShadowMapDrawAsNotReceivingShadows) {
    auto box = Mesh::Box({1, 1, 1});
    auto solid = Material::Make("Solid", MaterialKind::Opaque, Vec4(1));
    std::vector<DrawItem> items = {Item(box.get(), solid.get(), {0, 0, 10}), Item(box.get(), solid.get(), {0, 0, 150}),
                                   Item(box.get(), solid.get(), {0, 0, 12})};
    items[2].receiveShadows = false;
    // Centre at z 20 with radius 30, so it reaches along the view axis to z 50. The item at 150
    // lies outside, and the one at 12 is inside but refuses shadows by its own flag.
    const Vec4 shadowSphere(0, 0, 20, 30);
    DrawPlan plan;
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan, {}, &shadowSphere);
    ASSERT_EQ(plan.opaque.size(), 2u);
    // One item receives shadows, and the other two share a batch although their reasons for not
    // receiving them differ.
    for (const DrawBatch& b : plan.opaque) EXPECT_EQ(b.instanceCount, b.receiveShadows ? 1u : 2u);
    // With no sphere given, the item at 150 joins the one at 10, so the same two batches now hold
    // two receivers and one item that refuses.
    PlanDraws(items, LookingDownZ(), Vec3(0.0f), ~0u, false, plan);
    ASSERT_EQ(plan.opaque.size(), 2u) << "without a shadow map only the renderer's own flag splits";
}
