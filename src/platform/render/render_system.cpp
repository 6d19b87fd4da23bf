/*
 * Draws the current world and the interface over it through OpenGL, swaps the window and feeds the
 * frame's time back into the render scale. A frame runs BeginFrame, Render, Present in that order:
 * the first stamps the clock, the second draws the cameras into the window or a smaller target,
 * the third adds the overlay, swaps and judges the time. A changed scale therefore shows from the
 * next DrawScene on. CaptureFrame runs the same drawing steps again without a swap and reads the
 * pixels back. The GL state set once in Create is shared ground: DrawOverlay changes parts of it
 * and puts them back.
 */
#include "platform/render/render_system.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/frame_profile.h"
#include "platform/core/main_loop.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/overlay_plan.h"
#include "platform/render/scene_passes.h"
#include "platform/render/shader_library.h"
#include "platform/render/window.h"
#include "platform/resources/font.h"
#include "platform/resources/image_codec.h"
#include "platform/resources/utf8.h"

namespace vd {

// The GL side of the system, kept out of the header so that its users need no GL types. The passes
// are built on references to shaders and resources, so both must outlive them.
struct RenderSystem::Gpu {
    ShaderLibrary shaders;
    std::unique_ptr<GpuResources> resources;
    std::unique_ptr<ScenePasses> passes;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    std::int64_t frame = 0;
    bool drewAny = false;

    Gpu(bool anisotropy);
    ~Gpu();
};

RenderSystem::Gpu::Gpu(bool anisotropy) : resources(std::make_unique<GpuResources>(anisotropy)) {
    passes = std::make_unique<ScenePasses>(shaders, *resources);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this bind has to come before the three attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes per colour, normalized: the shader reads 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
    // The index buffer binding belongs to the vertex array, so it is made while that is bound.
    // DrawOverlay relies on it: it binds the vertex array alone and uploads indices straight into
    // this buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    glBindVertexArray(0);
}

// The passes go before the resources they were built on. The GL context must still be current,
// since names are deleted in it.
RenderSystem::Gpu::~Gpu() {
    passes.reset();
    resources.reset();
    GLuint buffers[] = {overlayVbo, overlayIbo};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &overlayVao);
}

// Needs the window's GL context current, as extensions are queried and GL objects made at once.
// When the shaders fail to load, the half-built Gpu is freed on return and Main() stays as it was.
std::unique_ptr<RenderSystem> RenderSystem::Create(Window& window, std::string* error) {
    bool anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && AllowsAnisotropy(window.glRenderer().c_str());
    auto gpu = std::make_unique<Gpu>(anisotropy);
    if (!gpu->shaders.Load(error)) return nullptr;
    // The game's faces wind clockwise on screen (see mesh.h).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<RenderSystem>(new RenderSystem(window, std::move(gpu)));
}

// The system made last is the one Main() returns.
RenderSystem::RenderSystem(Window& window, std::unique_ptr<Gpu> gpu) : window_(window), gpu_(std::move(gpu)) { main_ = this; }

RenderSystem::~RenderSystem() {
    // Only the current main system clears the pointer, so destroying an older one leaves a newer
    // one reachable.
    if (main_ == this) main_ = nullptr;
}

// Also used by CaptureFrame, so it works from the present state alone and starts the statistics
// afresh on each call.
void RenderSystem::DrawScene() {
    Gpu& g = *gpu_;
    stats_ = {};
    World* world = World::Current();
    int fbw = window_.drawableWidth(), fbh = window_.drawableHeight();
    // Scaled, the cameras draw into a smaller target that is then stretched over the screen.
    int vw = std::max(1, static_cast<int>(std::lround(fbw * scale_.scale())));
    int vh = std::max(1, static_cast<int>(std::lround(fbh * scale_.scale())));
    // Zero stands for the window's own framebuffer. It is used at full scale, and also when no
    // smaller target could be had, in which case the size goes back to the full one. At scale 0.75
    // a 1920 x 1080 window gives a 1440 x 810 target.
    GLuint into = (vw < fbw || vh < fbh) ? g.resources->ViewTarget(vw, vh) : 0;
    if (!into) vw = fbw, vh = fbh;
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, vw, vh);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
    // the picture or the old depths would survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (world) {
        g.passes->SetShadowScale(scale_.scale());
        // The aspect comes from the window, not the scaled target, whose sides are rounded
        // separately. A window of no height counts as square instead of dividing by zero.
        g.passes->Prepare(*world, fbh > 0 ? float(fbw) / float(fbh) : 1.0f, stats_);
        for (Camera* c : CamerasInOrder(*world)) g.passes->DrawCamera(*c, into, vw, vh, stats_);
        g.drewAny = true;
    }
    if (into) {
        PhaseTimer main(FramePhase::Main);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, into);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, vw, vh, 0, 0, fbw, fbh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // The blit leaves the read and draw bindings apart; this joins them on the window again, also
    // after a camera has bound a target of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<Camera*> RenderSystem::CamerasInOrder(World& world) const {
    std::vector<Camera*> cams;
    Camera::enabledCameras.ForEachIn(world, [&](Camera* c) {
        // A camera into a texture may skip frames: with an interval of 2 it draws when
        // framesPresented_ is 0, 2, 4. Cameras to the screen ignore the interval, because the
        // screen is cleared each time.
        if (c->targetTexture() && c->renderInterval > 1 && framesPresented_ % c->renderInterval != 0) return;
        cams.push_back(c);
    });
    // Cameras into textures first at equal depth, so the screen shows this frame's mirror.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // True sorts above false, so the texture camera comes first. Cameras equal in both
        // respects keep the order they were listed in.
        return (a->targetTexture() != 0) > (b->targetTexture() != 0);
    });
    return cams;
}

// Draws a list in screen pixels over whatever the window holds. Present may call it twice in a
// frame, for the interface and then the readout, so it must leave the state as the scene passes
// expect it.
void RenderSystem::DrawOverlay(const DrawList2D& list) {
    if (list.batches.empty() || list.vertices.empty()) return;
    Gpu& g = *gpu_;
    int fbw = window_.drawableWidth(), fbh = window_.drawableHeight();
    // The interface lays out in the input's screen pixels (the drawable's), so it stays sharp
    // on a dense screen.
    const int sw = Input::screenWidth(), sh = Input::screenHeight();
    std::vector<OverlayDraw> draws = PlanOverlay(list, sw, sh, fbw, fbh);
    if (draws.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbw, fbh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.shaders.overlay);
    glUniform2f(g.shaders.overlayScreen, float(sw), float(sh));
    glBindVertexArray(g.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    // The whole list is uploaded once, and each draw below picks its own index range from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)), list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayDraw& d : draws) {
        if (d.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(d.x, d.y, d.width, d.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Reset for each draw, so that one texture's orientation does not carry over to the next.
        bool flip = false;
        glBindTexture(GL_TEXTURE_2D, g.resources->Texture(d.texture, flip));
        glUniform1i(g.shaders.overlayFlip, flip ? 1 : 0);
        // With a bound index buffer the last argument is a byte offset, four bytes to an index:
        // firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(d.firstIndex) * 4));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void RenderSystem::SetReadoutShown(bool shown) {
    readoutShown_ = shown;
    // GL runs behind the calls that feed it. Finishing after each phase charges the work to the
    // phase that asked for it, at the price of a slower frame while the readout shows.
    gpu_->passes->finishPhases = shown;
}

void RenderSystem::BuildReadout() {
    readout_.Clear();
    // Names on the left, figures right-aligned in a column.
    std::vector<std::pair<std::string, std::string>> lines;
    char figure[32];
    double frameMs = FrameProfile::FrameMs();
    std::snprintf(figure, sizeof figure, "%.1f ms", frameMs);
    // Adding 0.5 before the cut rounds to the nearest whole: 16.7 ms gives 60.38, shown as 60. A
    // frame time of zero shows 0 fps.
    lines.emplace_back(std::to_string(static_cast<int>(frameMs > 0 ? 1000.0 / frameMs + 0.5 : 0)) + " fps", figure);
    for (std::size_t i = 0; i < FrameProfile::kPhases; ++i) {
        auto phase = static_cast<FramePhase>(i);
        std::snprintf(figure, sizeof figure, "%.1f ms", FrameProfile::AverageMs(phase));
        lines.emplace_back(FrameProfile::Name(phase), figure);
    }
    lines.emplace_back("3D view", std::to_string(static_cast<int>(std::lround(scale_.scale() * 100))) + " %");
    Font& font = Font::Default();
    TextSettings settings;
    settings.pixelSize = 14;
    settings.wrap = false;
    settings.box = {210, 20};
    const float lineHeight = font.LineHeight(settings.pixelSize);
    const Vec2 origin{8, 8};
    // Added first so that it lies behind the text. It reaches 4 pixels past the text on each side,
    // from (4, 4) to x = 222.
    readout_.AddRect(TextureRef{}, origin - Vec2(4), origin + Vec2(settings.box.x + 4, lineHeight * lines.size() + 4),
                     Vec2(0), Vec2(1), PackRGBA({0, 0, 0, 0.6f}));
    // Both columns are laid out in the same 210 pixel box, so the anchor alone moves a text to the
    // left or right edge. The shared settings keep the last anchor, hence it is set on each call.
    auto put = [&](const std::string& text, TextAnchor anchor, Vec2 at) {
        settings.alignment = anchor;
        for (const LaidGlyph& gl : LayoutText(font, utf8::ToCodepoints(text), settings).glyphs) {
            // A glyph without a page has nothing to draw, and its negative number must not index
            // the pages.
            if (gl.page < 0) continue;
            TextureRef page{font.pages()[static_cast<std::size_t>(gl.page)].get(), 0};
            readout_.AddRect(page, at + gl.min, at + gl.max, gl.uvMin, gl.uvMax, PackRGBA({1, 1, 1, 1}));
        }
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Vec2 at = origin + Vec2(0, lineHeight * static_cast<float>(k));
        put(lines[k].first, TextAnchor::UpperLeft, at);
        put(lines[k].second, TextAnchor::UpperRight, at);
    }
}

void RenderSystem::BeginFrame() {
    previousFrameStart_ = frameStart_;
    frameStart_ = std::chrono::steady_clock::now();
}

void RenderSystem::SetScaleMode(RenderScaleMode mode) {
    // SetMode goes back to full resolution and forgets the windows judged so far, so setting the
    // same mode again must not reach it.
    if (mode == scale_.mode()) return;
    scale_.SetMode(mode);
    Log::Info(mode == RenderScaleMode::Full ? "3D view: full resolution" : "3D view: scaled to the frame time");
}

void RenderSystem::JudgeFrame() {
    // A browser rasterizes after the frame has handed over its commands, in another process:
    // the frame's own time says nothing of the pixels' cost there, the time from one frame to
    // the next does. The desktop's swap waits for the pixels, so its busy time holds them.
    using Seconds = std::chrono::duration<double>;
    double seconds = Seconds(std::chrono::steady_clock::now() - frameStart_).count();
    if (MainLoopIsPaced()) {
        // Frames handed out by the display come a whole number of refreshes apart, so one
        // that fits reads as the refresh itself: only a try at a finer step shows room.
        scale_.SetDisplayLocked(true);
        // The first frame has no predecessor to measure from.
        if (previousFrameStart_ == std::chrono::steady_clock::time_point{}) return;
        seconds = Seconds(frameStart_ - previousFrameStart_).count();
    }
    if (!scale_.AddFrame(seconds)) return;
    Log::Info("3D view drawn at " + std::to_string(static_cast<int>(std::lround(scale_.scale() * 100))) +
              " % of the screen's resolution");
}

void RenderSystem::Render() {
    if (Input::GetKeyDown(Key::F3)) SetReadoutShown(!readoutShown_);
    // The number moves on here and not in DrawScene, so a capture counts as part of the frame
    // already drawn.
    gpu_->resources->SetFrame(++gpu_->frame);
    DrawScene();
}

void RenderSystem::Present() {
    {
        PhaseTimer ui(FramePhase::Ui);
        if (overlay_) DrawOverlay(*overlay_);
        // Inside the timer's scope, so the interface's rasterizing counts as Ui and not as Swap.
        if (readoutShown_) glFinish();
    }
    if (readoutShown_) {
        // Built after the Ui timer has closed, which keeps the readout's own cost out of that
        // phase.
        BuildReadout();
        DrawOverlay(readout_);
    }
    {
        PhaseTimer swap(FramePhase::Swap);
        window_.Swap();
    }
    ++framesPresented_;
    // Comes after the swap, so that the busy time includes the wait for the pixels.
    JudgeFrame();
    gpu_->resources->Sweep();
}

Image RenderSystem::CaptureFrame() {
    Image img;
    // Until a world has been drawn once the result is an empty image, which SaveScreenshot reports
    // as an error.
    if (!gpu_->drewAny) return img;
    DrawScene();
    if (overlay_) DrawOverlay(*overlay_);
    if (readoutShown_) DrawOverlay(readout_);
    int w = window_.drawableWidth(), h = window_.drawableHeight();
    img = Image(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture is read before any swap, since a swap leaves the back buffer's contents
    // undefined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom up; pictures top down.
    std::size_t row = static_cast<std::size_t>(w) * 4;
    // With three rows, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y) std::copy_n(&raw[static_cast<std::size_t>(h - 1 - y) * row], row, &img.rgba[static_cast<std::size_t>(y) * row]);
    // Blending also writes the framebuffer's alpha, which would leave see-through patches in the
    // saved picture.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    Image img = CaptureFrame();
    if (img.empty()) {
        if (error) *error = "no frame drawn yet";
        return false;
    }
    return WriteImageFile(path, img, error);
}

}  // namespace vd
