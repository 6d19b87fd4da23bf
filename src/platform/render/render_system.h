#pragma once
// Draws the current world through OpenGL: every camera by depth (sun shadows, lit and shadowed
// meshes in instanced batches, emissive lamps, sky, fog, glass back to front), then the user
// interface's draw list over it, then swaps. Only made when there is a window; headless the
// scene's renderers, cameras and lights are plain data and nothing draws them.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/render_scale.h"
#include "platform/resources/image.h"

namespace vd {

class Camera;
class Window;
class World;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;     // scene draws of the last frame, shadow pass included
    int instances = 0;     // meshes drawn, summed over the batches
    int culled = 0;        // items the cameras' frusta left out
};

class RenderSystem : public EngineSystem {
public:
    // The renderer for the window's context, its shaders read and compiled; none, with the
    // reason in error, when any is missing or does not compile.
    static std::unique_ptr<RenderSystem> Create(Window& window, std::string* error);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The user interface's list, in window points; drawn over the scene in every Present.
    void SetOverlay(const DrawList2D* list) { overlay_ = list; }

    // The renderer of the window, if there is one (none headless).
    static RenderSystem* Main() { return main_; }

    // Auto: the 3D view drawn below the screen's resolution while frames run over the budget,
    // the interface still at full resolution. Full: always pixel for pixel.
    void SetScaleMode(RenderScaleMode mode);
    float renderScale() const { return scale_.scale(); }
    // Whether the swap waits for the display, which the render scale must know to read frames.
    void SetDisplayLocked(bool locked) { scale_.SetDisplayLocked(locked); }

    void BeginFrame() override;
    void Render() override;   // every camera
    void Present() override;  // the overlay, then swap

    // The frame as last drawn: the scene and overlay are drawn again into the back buffer and
    // read back, so the picture matches the last presented frame without a copy every frame.
    Image CaptureFrame();
    bool SaveScreenshot(const std::string& path, std::string* error);

    std::int64_t framesPresented() const { return framesPresented_; }
    const RenderStats& stats() const { return stats_; }

    // The frame-time readout (F3): frames per second and milliseconds per phase. While it shows,
    // each drawing phase ends in a finish so that its time holds its share of the rasterizing.
    void SetReadoutShown(bool shown);
    bool readoutShown() const { return readoutShown_; }

private:
    struct Gpu;
    RenderSystem(Window& window, std::unique_ptr<Gpu> gpu);
    void DrawScene();
    std::vector<Camera*> CamerasInOrder(World& world) const;
    void JudgeFrame();
    void DrawOverlay(const DrawList2D& list);
    void BuildReadout();

    Window& window_;
    std::unique_ptr<Gpu> gpu_;
    const DrawList2D* overlay_ = nullptr;
    std::int64_t framesPresented_ = 0;
    RenderStats stats_;
    bool readoutShown_ = false;
    DrawList2D readout_;
    RenderScaleController scale_;
    std::chrono::steady_clock::time_point frameStart_{};
    std::chrono::steady_clock::time_point previousFrameStart_{};
    static inline RenderSystem* main_ = nullptr;
};

}  // namespace vd
