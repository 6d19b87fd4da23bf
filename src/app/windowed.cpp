#include "app/windowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/script.h"
#include "content/game_icon.h"
#include "menu/render_scale_toggle.h"
#include "platform/core/engine.h"
#include "platform/core/main_loop.h"
#include "platform/log/log.h"
#include "platform/store/durable.h"
#include "platform/store/settings_store.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/idle_frames.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "progress/keys.h"

namespace vd {
namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program loads, before main, so launch-to-first-frame counts everything.
const Clock::time_point kProcessStart = Clock::now();

// Uses the steady clock, so a change to the system's time cannot bend a measurement.
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Events in at the start of each frame; a closed window ends the program at the frame's end.
class WindowEvents : public EngineSystem {
public:
    WindowEvents(Window& window, RenderSystem& renderer) : window_(window), renderer_(renderer) {}
    void BeginFrame() override {
        window_.PumpEvents(sink_);
        if (window_.closeRequested()) Application::Quit();
    }
    void EndFrame() override {
        if (!firstFrameLogged_ && renderer_.framesPresented() > 0) {
            firstFrameLogged_ = true;
            // Adding 0.5 before the cast rounds to the nearest millisecond: 0.4127 s becomes 413.
            Log::Info("First frame drawn after " + std::to_string(static_cast<long>(SecondsSince(kProcessStart) * 1000 + 0.5)) + " ms");
        }
    }

private:
    Window::EventSink sink_ = [](const SDL_Event& e) { FeedSdlEvent(e); };
    Window& window_;
    RenderSystem& renderer_;
    bool firstFrameLogged_ = false;
};

}  // namespace

// Owns the window, the renderer and the event system, but only borrows the engine, which must
// outlive the session.
struct WindowedSession::State {
    Engine* engine = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<WindowEvents> events;
    // Lives here because the renderer is given its address when there is no interface.
    DrawList2D overlay;
    ~State() {
        // The engine is set only just before the systems are added, so a State dropped earlier, as
        // when no window opens, has nothing to remove. The engine holds plain pointers, so both
        // must be taken out before they are destroyed.
        if (engine) {
            engine->RemoveSystem(events.get());
            engine->RemoveSystem(renderer.get());
        }
        renderer.reset();  // GL objects go before their context
    }
};

WindowedSession::WindowedSession(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here, where State is a complete type, as the unique_ptr needs in order to delete it.
WindowedSession::~WindowedSession() = default;

std::unique_ptr<WindowedSession> WindowedSession::Open(Engine& engine, const CommandLine& o) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.vsync = !o.noVsync;
    // The window opens as the player left it, unless the command line asks for a size.
    if (!o.sizeGiven) {
        wo.width = std::clamp(Prefs::GetInt(Keys::windowWidth.name, Keys::windowWidth.def), 640, 7680);
        wo.height = std::clamp(Prefs::GetInt(Keys::windowHeight.name, Keys::windowHeight.def), 360, 4320);
        wo.fullscreen = Prefs::GetInt(Keys::fullscreen.name, Keys::fullscreen.def) != 0;
    }
    std::string error;
    auto state = std::make_unique<State>();
    state->window = Window::Open(wo, &error);
    if (!state->window) {
        Log::Error("No window: " + error + " (run with --headless to play without one)");
        return nullptr;
    }
    // Losing the window's focus silences the game until it comes back.
    state->window->SetFocusCallback([](bool focused) {
        Log::Info(focused ? "Window focus gained" : "Window focus lost");
        Audio::SetFocusPaused(!focused);
    });
    state->window->SetShapeCallback([](bool fullscreen, int width, int height) {
        Prefs::SetInt(Keys::fullscreen.name, fullscreen ? 1 : 0);
        Prefs::SetInt(Keys::windowWidth.name, width);
        Prefs::SetInt(Keys::windowHeight.name, height);
    });
    state->window->SetIcon(DrawGameIcon(64));
    InitSdlInput();
    // The interface lays out for the pixels there are, not the size asked for: a window opened
    // at its remembered size, a high-density screen or a browser's canvas differ from --size.
    Input::SetScreenSize(state->window->drawableWidth(), state->window->drawableHeight());
    state->renderer = RenderSystem::Create(*state->window, &error);
    if (!state->renderer) {
        Log::Error("The renderer cannot start: " + error);
        return nullptr;
    }
    RenderScaleToggle::ApplyStored();
    // The interface's draw list goes over the scene; without an interface, an empty one.
    UiSystem* ui = UiSystem::Current();
    state->renderer->SetOverlay(ui ? &ui->drawList() : &state->overlay);
    state->events = std::make_unique<WindowEvents>(*state->window, *state->renderer);
    state->engine = &engine;
    // Last: drawing follows every other system's Render hook (the UI fills its list there).
    engine.AddSystem(state->events.get());
    engine.AddSystem(state->renderer.get());
    return std::unique_ptr<WindowedSession>(new WindowedSession(std::move(state)));
}

namespace {

// The frame loop's own state, shared with the loop's frames (which may outlive Run's caller).
struct LoopState {
    LoopState(Engine& e, Window& w, const CommandLine& o)
        : engine(e), window(w), options(o), pacer(w.refreshPeriod(), w.vsync()) {}
    Engine& engine;
    Window& window;
    CommandLine options;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long frames = 0;
    FramePacer pacer;
    bool pacing = false;
    std::uint64_t activity = Input::activity();
    double lastInput = 0;

    bool Frame();
    void Pace();
};

bool LoopState::Frame() {
    if (Application::quitRequested()) return false;
    if (options.frames && frames >= *options.frames) return false;
    if (options.seconds && SecondsSince(start) >= *options.seconds) return false;
    // A save still on its way to storage holds the game until it is kept.
    if (SavePending()) return true;
    Clock::time_point now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.RunFrame(dt);
    ++frames;
    // --no-vsync is for measuring how fast frames can go: nothing holds them back then; a
    // platform that paces the frames itself needs no help.
    if (!options.noVsync && !MainLoopIsPaced()) Pace();
    return true;
}

void LoopState::Pace() {
    double t = SecondsSince(start);
    if (Input::activity() != activity) {
        activity = Input::activity();
        lastInput = t;
    }
    int interval = IdleFrames::Interval(t - lastInput);
    if (interval != pacer.interval()) {
        Log::Info(interval > 1 ? "Nothing pressed for a while: every " + std::to_string(interval) + " refreshes drawn"
                               : "Input: every refresh drawn");
        pacer.SetInterval(interval);
    }
    double sleep = pacer.AfterSwap(t);
    if (RenderSystem* renderer = RenderSystem::Main()) renderer->SetDisplayLocked(!pacer.pacing());
    if (pacer.pacing() != pacing) {
        pacing = pacer.pacing();
        Log::Info(pacing ? "The swap does not wait for the display: frames held to " +
                               std::to_string(static_cast<int>(1.0 / window.refreshPeriod() + 0.5)) + " Hz"
                         : "The swap waits for the display: frames no longer held");
    }
    if (sleep <= 0) return;
    if (interval > 1) window.WaitForEvent(sleep);
    else std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
}

}  // namespace

void WindowedSession::Run(const CommandLine& o, std::function<void(int)> finished) {
    auto loop = std::make_shared<LoopState>(*state_->engine, *state_->window, o);
    // Nothing of this session is touched once `finished` has run: it may close the session.
    RunMainLoop([loop] { return loop->Frame(); },
                [loop, finished = std::move(finished)] {
                    double seconds = SecondsSince(loop->start);
                    char line[128];
                    std::snprintf(line, sizeof line, "Drew %ld frames in %.3f s (%.1f fps)", loop->frames, seconds,
                                  seconds > 0 ? loop->frames / seconds : 0.0);
                    Log::Info(line);
                    finished(0);
                });
}

// Logs the outcome either way; the renderer's reason for a failure goes to the log, and the caller
// gets only false.
bool WindowedSession::SaveScreenshot(const std::string& path) {
    std::string error;
    if (!state_->renderer->SaveScreenshot(path, &error)) {
        Log::Error("Screenshot " + path + " failed: " + error);
        return false;
    }
    Log::Info("Screenshot saved to " + path);
    return true;
}

RenderSystem& WindowedSession::renderer() { return *state_->renderer; }
Window& WindowedSession::window() { return *state_->window; }

// The command is added even when session is null, so a script that uses it is still known when run
// headless, and fails at that command. The handler keeps the bare pointer, so a session must
// outlive the runner's use of it.
void AddScreenshotCommand(ScriptRunner& runner, WindowedSession* session) {
    runner.AddCommand("screenshot", {1, 1, [session](ScriptRunner::Context& c) -> ScriptRunner::Outcome {
        if (!session) return {false, "no renderer headless"};
        if (!session->SaveScreenshot(c.args[0])) return {false, "cannot save " + c.args[0]};
        return {};
    }});
}

}  // namespace vd
