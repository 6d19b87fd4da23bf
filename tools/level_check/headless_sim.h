#pragma once
// The game's world, physics and tweens stepped by hand, without a window: what every level run
// drives its autopilot through. Made current on construction; torn down in reverse.
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween.h"

namespace vd {

// The window's frame loop forgets a key's press and release edges at the end of a frame.
struct InputEdges : EngineSystem {
    void EndFrame() override { Input::ClearEdges(); }
};

struct HeadlessSim {
    World world;
    InputEdges edges;
    PhysicsWorld physics;
    TweenSystem tweens;
    Engine engine{world};

    HeadlessSim() {
        world.MakeCurrent();
        physics.MakeCurrent();
        engine.AddSystem(&physics);
        engine.AddSystem(&tweens);
        engine.AddSystem(&edges);
    }
};

}  // namespace vd
