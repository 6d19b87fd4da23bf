#pragma once
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

// The real world, engine and Bullet world, headless, stepped at the fixed step.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vd::Time::Reset();
        vd::Input::Reset();
        vd::SceneManager::Reset();
        world.MakeCurrent();
        physics.MakeCurrent();
        engine.AddSystem(&physics);
    }
    void TearDown() override {
        vd::Input::Reset();
        vd::Time::Reset();
    }
    // One fixed step per frame unless dt says otherwise.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    void Seconds(double s, double dt = 0.02) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    vd::GameObject* Box(const char* name, vd::Vec3 pos, vd::Vec3 size, bool trigger = false) {
        vd::GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        auto* b = o->AddComponent<vd::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    // A level quad at y = 0, 4 km across (a triangle mesh: boxes that large lose precision).
    vd::GameObject* Ground(float friction = 1.0f) {
        vd::GameObject* g = world.CreateObject("ground");
        auto* m = g->AddComponent<vd::MeshCollider>();
        const float e = 2000;
        m->vertices = {{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}};
        m->indices = {0, 2, 1, 0, 3, 2};
        m->friction = friction;
        return g;
    }

    vd::World world;
    vd::PhysicsWorld physics;  // after the world: torn down first, the components let go of it
    vd::Engine engine{world};
};
