#include "scenes/depth_layers_scene.h"

#include "content/mesh_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace vd {

void BuildDepthLayersScene(World& w) {
    // Clear air: fog would blend both sheets towards one colour.
    w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment.fog = FogMode::Off;
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 40, 0});
    cam->transform().LookAt({0, 0, 300});
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0, 0, 0, 1};
    c->farClipPlane = 2000;

    // Unlit, so a pixel's colour says which sheet it shows and nothing else. The two sheets
    // share a plane but not their corners, so their depths round apart as paint and road do.
    auto ground = Material::Make("DepthGround", MaterialKind::Emissive, {0.9f, 0.1f, 0.1f, 1});
    auto paint = Layered(Material::Make("DepthPaint", MaterialKind::Emissive, {0.1f, 0.9f, 0.1f, 1}), 1);
    GameObject* g = w.CreateObject("Ground");
    g->transform().SetPosition({0, 0, 500});
    g->AddComponent<MeshRenderer>(Mesh::Plane(1600, 1600), ground);
    GameObject* p = w.CreateObject("Paint");
    p->transform().SetPosition({3, 0, 310});
    p->AddComponent<MeshRenderer>(Mesh::Plane(170, 230), paint);
}

}  // namespace vd
