/*
 * Gives the core tests a private world and engine with a reset clock, and a way to see which hooks
 * ran and in what order. Recorder components write into a journal that the test owns and reads
 * after running frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

// A fresh world, engine and clock per test, with the scene registry emptied.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        vd::Time::Reset();
        vd::SceneManager::Reset();
        vd::SceneManager::ClearRegistry();
        world.MakeCurrent();
    }
    // Registered scene builders may capture a test's locals by reference, so they are dropped
    // before another test could load them.
    void TearDown() override {
        vd::SceneManager::Reset();
        vd::SceneManager::ClearRegistry();
        vd::Time::Reset();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    vd::World world;
    // Declared after the world it is bound to, since members are built in that order.
    vd::Engine engine{world};
};

// Records every hook it receives into a shared journal as "name:Hook".
struct Journal {
    std::vector<std::string> lines;
    // Matches by ending: "Update" also picks up LateUpdate and FixedUpdate, while ":Update" picks
    // only Update.
    std::vector<std::string> Only(const std::string& hook) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0) out.push_back(l);
        }
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class Recorder : public vd::Component {
public:
    explicit Recorder(Journal& j, bool fixed = false) : j_(j), fixed_(fixed) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Silent unless asked for, because the number of steps per frame depends on dt.
    void FixedUpdate() override { if (fixed_) Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { j_.lines.push_back(name() + ":" + hook); }
    Journal& j_;
    bool fixed_;
};
