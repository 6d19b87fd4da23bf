#pragma once
// The game's one window: SDL2 with an OpenGL 3.3 core context (loaded through libepoxy).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/app_identity.h"
#include "platform/resources/image.h"

union SDL_Event;
struct SDL_Window;

namespace vd {

struct WindowOptions {
    std::string title = AppIdentity::Get().title;
    int width = 1280;   // window size in screen points
    int height = 720;
    bool vsync = true;  // off to measure how fast frames can go
    bool fullscreen = false;
    bool resizable = true;
};

class Window {
public:
    using EventSink = std::function<void(const SDL_Event&)>;
    using FocusCallback = std::function<void(bool focused)>;
    // The player changed the window: fullscreen on or off, or a new size of the window itself
    // (not of the fullscreen screen).
    using ShapeCallback = std::function<void(bool fullscreen, int windowedWidth, int windowedHeight)>;

    // nullptr and a reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles quit, resize, focus and F11 (fullscreen) itself, then hands every event to sink.
    void PumpEvents(const EventSink& sink);
    // Sleeps up to seconds, waking early when an event comes (a held-back idle frame must not
    // keep a key press waiting).
    void WaitForEvent(double seconds);
    void SetFocusCallback(FocusCallback callback) { onFocus_ = std::move(callback); }
    void SetShapeCallback(ShapeCallback callback) { onShape_ = std::move(callback); }
    // The open window, for settings that switch it; nullptr headless.
    static Window* Main() { return main_; }
    void SetIcon(const Image& icon);
    bool closeRequested() const { return closeRequested_; }
    bool focused() const { return focused_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Returns false when the driver refuses the change.
    bool SetVsync(bool on);
    // Whether the driver took the last request for vsync (it may still not wait; see FramePacer).
    bool vsync() const { return vsync_; }
    // Seconds per refresh of the display the window is on; 60 Hz when it does not say.
    double refreshPeriod() const;

    // Screen points (input coordinates) and drawable pixels (what GL draws); they differ on
    // high-DPI screens.
    int width() const { return width_; }
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    void Swap();
    const std::string& glRenderer() const { return glRenderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void RefreshSize();
    void ReportShape();

    static inline Window* main_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    FocusCallback onFocus_;
    ShapeCallback onShape_;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    std::string glRenderer_;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace vd
