/*
 * Owns the SDL window and its GL context, and turns window events into state and callbacks. Open
 * creates both and leaves the context current for the renderer's GL calls. After that PumpEvents
 * drains the queue, keeping the sizes, focus and close request up to date before passing each
 * event to the sink. The windowed size is remembered apart from the current one, so a report made
 * in fullscreen still carries the size to return to.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/log/log.h"

namespace vd {

// Returns null on failure, with the reason in error if one was given. Once w exists, an early
// return runs the destructor, which releases whatever had been created and balances the SDL
// start-up.
std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return std::unique_ptr<Window>();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) return fail("cannot open a window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // A browser offers WebGL 2 (OpenGL ES 3.0) and no desktop profile; the renderer speaks
        // both. The desktop's reason is the one reported when neither can be had.
        std::string desktopError = SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        w->context_ = SDL_GL_CreateContext(w->window_);
        // fail reads SDL's current error, which the second attempt has replaced, so the desktop's
        // message is put back. It goes through a format because it may itself contain percent
        // signs.
        if (!w->context_) SDL_SetError("%s", desktopError.c_str());
    }
    if (!w->context_) return fail("no OpenGL 3.3 core context");
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    w->fullscreen_ = o.fullscreen;
    // The requested size is kept even when starting in fullscreen, as the size for windowed mode.
    w->windowedWidth_ = o.width;
    w->windowedHeight_ = o.height;
    w->SetVsync(o.vsync);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glRenderer_ = renderer ? renderer : "unknown";
    // The system may grant a size other than the one requested, so the real one is read back
    // before it is logged.
    w->RefreshSize();
    Log::Info("Window " + std::to_string(w->width_) + "x" + std::to_string(w->height_) + " (drawable " +
              std::to_string(w->drawableWidth_) + "x" + std::to_string(w->drawableHeight_) + "), OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + w->glRenderer_ +
              (o.vsync ? ", vsync on" : ", vsync off"));
    // Set only after everything has succeeded, so a window that failed to open is never the main
    // one.
    main_ = w.get();
    return w;
}

// The context goes before the window it belongs to, and SDL's subsystems last. Objects that delete
// GL resources must be gone by then, as they need the context.
Window::~Window() {
    if (main_ == this) main_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Reads two sizes because they differ on high-density screens: a window of 1280x720 at double
// density has 2560x1440 pixels to draw into.
void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

// Needs a current GL context. Turning it off returns whether the driver accepted that; turning it
// on returns whether either kind of vsync was accepted, with the plain kind tried only if adaptive
// is refused.
bool Window::SetVsync(bool on) {
    if (!on) {
        vsync_ = false;
        return SDL_GL_SetSwapInterval(0) == 0;
    }
    // Adaptive vsync first: a late frame shows at once instead of waiting a whole refresh.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return vsync_;
}

// Seconds per refresh: 144 Hz gives about 0.0069. A display that does not state its rate reports
// 0, which falls back to 60 Hz instead of dividing by zero.
double Window::refreshPeriod() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // The flag changes only if SDL accepts the switch. The sizes and the shape are reported either
    // way, so the listener hears the state the window is really in.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    RefreshSize();
    ReportShape();
}

void Window::ReportShape() {
    if (onShape_) onShape_(fullscreen_, windowedWidth_, windowedHeight_);
}

void Window::SetIcon(const Image& icon) {
    if (icon.empty()) return;
    // The surface borrows the image's pixels without copying them, four bytes each, so a row of 64
    // takes 256. Freeing the surface leaves the image's own data alone, and SDL keeps its own copy
    // for the icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Window::WaitForEvent(double seconds) {
    int ms = static_cast<int>(seconds * 1000.0);
    // With no event to fill, SDL leaves what arrived in the queue for PumpEvents. Waits below one
    // millisecond are cut to 0 and return at once.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

// Handles all waiting events without blocking. A close request only sets a flag, and the owner
// decides when to stop.
void Window::PumpEvents(const EventSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                RefreshSize();
                // The player's own resize of the window (fullscreen sizes are the screen's).
                if (e.window.event == SDL_WINDOWEVENT_RESIZED && !fullscreen_ &&
                    (width_ != windowedWidth_ || height_ != windowedHeight_)) {
                    windowedWidth_ = width_;
                    windowedHeight_ = height_;
                    ReportShape();
                }
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                bool now = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                // Repeated focus events with the same state are dropped, so the callback hears
                // changes only.
                if (now != focused_) {
                    focused_ = now;
                    if (onFocus_) onFocus_(now);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
            }
            break;
        case SDL_KEYDOWN:
            // Repeats are ignored, so holding F11 down does not flip the window back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
            break;
        default:
            break;
        }
        // The sink gets every event, including those handled above, and by then sizes and focus
        // are already up to date.
        if (sink) sink(e);
    }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace vd
