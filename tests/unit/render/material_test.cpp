/*
 * Checks that a material is shared state. Renderers hold it by shared pointer and draw items point
 * at the same object, so a change made through one renderer shows on the other until one of them
 * is given a copy. The remaining tests need no world and cover property defaults, the two kinds of
 * main texture and the choice of material for a sub-mesh.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_plan.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/image.h"

using namespace vd;

TEST(Material, OneMaterialOnTwoRenderersRepaintsBoth) {
    World world;
    world.MakeCurrent();
    auto paint = Material::Make("Body", MaterialKind::Opaque, {1, 0, 0, 1});
    auto mesh = Mesh::Box({1, 1, 1});
    MeshRenderer* door = world.CreateObject("Door")->AddComponent<MeshRenderer>(mesh, paint);
    MeshRenderer* hood = world.CreateObject("Hood")->AddComponent<MeshRenderer>(mesh, paint);
    world.FlushCreated();

    door->material()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(hood->material()->GetColor("_Color"), Vec4(0, 0, 1, 1));

    // What the renderer draws reads the shared material at draw time.
    std::vector<DrawItem> items;
    // Collected after the repaint; both items must point at the one material and so read the new
    // blue.
    CollectDrawItems(world, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].material, items[1].material);
    EXPECT_EQ(items[1].material->color(), Vec4(0, 0, 1, 1));

    // Giving one renderer its own copy breaks the link for that one only.
    hood->SetMaterial(std::make_shared<Material>(*paint));
    hood->material()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(door->material()->color(), Vec4(0, 0, 1, 1));
}

TEST(Material, UnsetPropertiesReadTheirDefaults) {
    Material m("Plain");
    EXPECT_EQ(m.GetColor("_Color"), Vec4(1.0f));
    EXPECT_EQ(m.GetColor("_TintColor"), Vec4(1.0f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Intensity"), 1.0f);
    EXPECT_EQ(m.mainTexture(), TextureRef{});
    // Reading a default does not store it, so the property still counts as unset after the reads
    // above.
    EXPECT_FALSE(m.HasProperty("_Color"));
    m.SetColor("_TintColor", {0.2f, 0.3f, 0.4f, 0.5f});
    m.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(m.GetColor("_TintColor"), Vec4(0.5f)) << "setting twice replaces";
    EXPECT_TRUE(m.HasProperty("_TintColor"));
}

TEST(Material, MainTextureIsAnImageOrARenderTarget) {
    Material m("Screen", MaterialKind::Emissive);
    Image picture(4, 4);
    m.SetMainTexture(&picture);
    EXPECT_EQ(m.mainTexture().image, &picture);
    // The name _MainTex and SetMainTexture reach the same slot. The new reference replaces the old
    // one as a whole, so the picture is gone and only render target 7 remains.
    m.SetTexture("_MainTex", TextureRef{nullptr, 7});
    EXPECT_EQ(m.mainTexture().image, nullptr);
    EXPECT_EQ(m.mainTexture().renderTarget, 7u);
}

TEST(Material, SubMeshesPickTheirMaterialAndTheLastOneCoversTheRest) {
    MeshRenderer r;
    auto body = Material::Make("Body", MaterialKind::Opaque, Vec4(1));
    auto glass = Material::Make("Glass", MaterialKind::Transparent, Vec4(1));
    EXPECT_EQ(r.MaterialFor(0), nullptr);
    r.materials = {body, glass};
    EXPECT_EQ(r.MaterialFor(0), body.get());
    EXPECT_EQ(r.MaterialFor(1), glass.get());
    // Out-of-range indices are clamped: with two materials, 5 picks the second and -1 the first.
    // Only an empty list gives null.
    EXPECT_EQ(r.MaterialFor(5), glass.get());
    EXPECT_EQ(r.MaterialFor(-1), body.get());
}
