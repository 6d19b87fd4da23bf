#pragma once
#include <vector>

namespace vd {

class World;

// A platform service that takes part in the frame: input, host messages, physics, tweens,
// rendering. Each hook runs at its fixed place in the frame order, systems in the order added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}                // events in, queued messages delivered
    virtual void FixedStep(float dt) { (void)dt; }  // after FixedUpdate: physics and contacts
    virtual void BeforeUpdate() {}              // after the fixed steps: user-interface events
    virtual void AfterUpdate(float dt) { (void)dt; }  // after Update and routines: tweens
    virtual void Render() {}                    // cameras and canvases, before OnGUI
    virtual void Present() {}                   // after OnGUI
    virtual void EndFrame() {}                  // after destroyed objects are gone
};

// One frame, in this order: begin (events, host messages) - a scene load requested in an
// earlier frame - fixed steps of 0.02 s of scaled time (FixedUpdate, physics) - user-interface
// events - Update, routines, tweens, LateUpdate - render, OnGUI, present - removal of destroyed
// objects.
class Engine {
public:
    explicit Engine(World& world) : world_(world) {}
    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    void RemoveSystem(EngineSystem* system);
    void RunFrame(double unscaledDt);
    World& world() { return world_; }
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    World& world_;
    std::vector<EngineSystem*> systems_;
    double accumulator_ = 0;
    int fixedStepsLastFrame_ = 0;
};

// Ends the program at the end of the current frame.
class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace vd
