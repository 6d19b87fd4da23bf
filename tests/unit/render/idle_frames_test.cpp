/*
 * Checks how many display refreshes IdleFrames::Interval wants a frame to last, given the seconds
 * since the last input. The answer is 3 when the current world holds an enabled component on an
 * active object and input is old enough, and otherwise 1.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/idle_frames.h"

using namespace vd;

TEST(IdleFrames, OnlyAnUntouchedSceneThatAllowsItIdles) {
    World world;
    world.MakeCurrent();
    EXPECT_EQ(IdleFrames::Interval(1e6), 1) << "a scene without IdleFrames always draws every refresh";

    GameObject* o = world.CreateObject("menu");
    auto* idle = o->AddComponent<IdleFrames>();
    world.FlushCreated();
    struct Case {
        double secondsSinceInput;
        int interval;
    };
    // The limit itself already counts as idle: 2.9 seconds gives 1, and exactly 3.0 gives 3.
    for (const Case& c : {Case{0, 1}, Case{2.9, 1}, Case{3.0, 3}, Case{600, 3}}) {
        SCOPED_TRACE(c.secondsSinceInput);
        EXPECT_EQ(IdleFrames::Interval(c.secondsSinceInput), c.interval);
    }
    idle->SetEnabled(false);
    EXPECT_EQ(IdleFrames::Interval(600), 1) << "disabled";
    idle->SetEnabled(true);
    o->SetActive(false);
    EXPECT_EQ(IdleFrames::Interval(600), 1) << "on an inactive object";
    o->SetActive(true);
    EXPECT_EQ(IdleFrames::Interval(600), 3);

    World other;
    other.MakeCurrent();
    EXPECT_EQ(IdleFrames::Interval(600), 1) << "another world's menu does not idle this one";
    world.MakeCurrent();
}
