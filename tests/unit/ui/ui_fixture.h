/*
 * Adds the interface system to the core test world and drives it with touches, one engine frame
 * per touch change, so that widgets see each step by itself. Input is static and shared by all
 * tests, which is why it is reset both before and after each one.
 */
#pragma once
#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

// A world with the interface running on a 1920x1080 screen (canvas scale 1, so canvas units are
// pixels), and fingers to press with.
class UiTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        vd::Input::Reset();
        vd::Input::SetScreenSize(1920, 1080);
        engine.AddSystem(&ui);
        // Clears the press and release edges at the end of each frame; without it the next frame
        // would see the same press again.
        engine.AddSystem(&edges);
        canvas = vd::CreateCanvas(world, "Canvas");
        Frames(1);
    }
    void TearDown() override {
        vd::Input::Reset();
        vd::Input::SetScreenSize(1280, 720);
        CoreTest::TearDown();
    }
    struct Edges : vd::EngineSystem {
        void EndFrame() override { vd::Input::ClearEdges(); }
    };
    static vd::Vec2 Center(vd::GameObject* o) {
        // Brings the rectangles up to date first, so an object just created or moved gives its
        // current centre.
        vd::UiSystem::Current()->Layout();
        return o->GetComponent<vd::RectTransform>()->ScreenCenter();
    }
    void Down(int finger, vd::Vec2 at) {
        vd::Input::TouchDown(finger, at);
        Frames(1);
    }
    void Move(int finger, vd::Vec2 at) {
        vd::Input::TouchMove(finger, at);
        Frames(1);
    }
    void Up(int finger, vd::Vec2 at) {
        vd::Input::TouchUp(finger, at);
        Frames(1);
    }
    void Tap(vd::GameObject* o, int finger = 1) {
        // Taken once before the press, so the finger lifts where it went down even if the press
        // moves the object.
        vd::Vec2 at = Center(o);
        Down(finger, at);
        Up(finger, at);
    }

    vd::UiSystem ui;
    Edges edges;
    vd::GameObject* canvas = nullptr;
};
