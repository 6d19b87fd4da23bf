#pragma once
// The program with a window: the window, the renderer, event pumping, real-time frames.
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/render/window.h"

namespace vd {

class Engine;
class ScriptRunner;
class RenderSystem;
class DrawList2D;

class WindowedSession {
public:
    // Opens the window at --size and adds the event pump and the renderer to the engine;
    // nullptr (and a log line) when no window can be had.
    static std::unique_ptr<WindowedSession> Open(Engine& engine, const CommandLine& options);
    ~WindowedSession();

    // Frames at real time (unscaled dt from a steady clock) until the window closes, the game
    // quits, or --frames / --seconds run out; then logs the frame rate it reached and calls
    // `finished` with the exit code. On the desktop that happens before Run returns; in the
    // browser Run returns at once and the page's frames go on.
    void Run(const CommandLine& options, std::function<void(int)> finished);
    bool SaveScreenshot(const std::string& path);
    RenderSystem& renderer();
    Window& window();

private:
    struct State;
    explicit WindowedSession(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// "screenshot FILE": a PNG of the current frame; headless it fails with "no renderer headless".
void AddScreenshotCommand(ScriptRunner& runner, WindowedSession* session);

}  // namespace vd
