#include <gtest/gtest.h>

#include <cmath>

#include "../core/core_fixture.h"
#include "menu/decorations.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

using namespace vd;

namespace {

TEST(PingPongEffect, SwingsLinearlyBetweenMinAndMaxOnTheClockOverTimer) {
    struct Case {
        float t, expected;
    };
    // With the defaults the scale is 1 at t = 1 (game clock 4), climbs to 1.2 at t = 1.2
    // (clock 4.8) and falls back to 1 at t = 1.4: a full swing every 0.4 of t, 1.6 s.
    const Case cases[] = {{1.0f, 1.0f}, {1.1f, 1.1f}, {1.2f, 1.2f}, {1.3f, 1.1f}, {1.4f, 1.0f},
                          {0.0f, 1.2f}, {0.9f, 1.1f}, {2.8f, 1.2f}, {-0.2f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(PingPong::effect(c.t, 1.2f, 1.0f), c.expected, 1e-4f);
    }
}

TEST(PingPongEffect, NoRangeHoldsAtTheMinimumInsteadOfDividingByZero) {
    EXPECT_EQ(PingPong::effect(3.3f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(PingPong::effect(3.3f, 0.5f, 1.0f), 1.0f);
}

class CamBackgraundTest : public CoreTest {
protected:
    CamBackgraund* Make(std::vector<Vec4> colors, float speed) {
        GameObject* o = world.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        cam = o->AddComponent<Camera>();
        cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        auto* bg = o->AddComponent<CamBackgraund>();
        bg->m_Colors = std::move(colors);
        bg->speed = speed;
        return bg;
    }
    void ExpectColor(const Vec4& c) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(cam->backgroundColor[i], c[i], 0.02f) << "channel " << i;
    }
    Camera* cam = nullptr;
};

TEST_F(CamBackgraundTest, OneColourShowsSteadily) {
    const Vec4 red{1, 0, 0, 1};
    Make({red}, 1);
    for (int i = 0; i < 10; ++i) {
        Frames(20);
        ExpectColor(red);
    }
}

TEST_F(CamBackgraundTest, TwoColoursFadeThereAndBackOverSpeedSeconds) {
    const Vec4 a{1, 0, 0, 1}, b{0, 0, 1, 0.5f};
    CamBackgraund* bg = Make({a, b}, 2);
    Frames(1);
    EXPECT_EQ(bg->nextIndex, 1);
    Frames(59);  // clock 1 s: half way from the first to the second
    ExpectColor((a + b) * 0.5f);
    Frames(59);  // just before 2 s: nearly the second
    ExpectColor(b);
    Frames(2);  // the turn: the indices swap and the clock restarts
    EXPECT_EQ(bg->index, 1);
    EXPECT_EQ(bg->nextIndex, 0);
    Frames(60);  // one second into the way back
    ExpectColor((a + b) * 0.5f);
    Frames(60);
    EXPECT_EQ(bg->index, 0);
    EXPECT_EQ(bg->nextIndex, 1);
}

TEST_F(CamBackgraundTest, NoColoursLeaveTheCameraAlone) {
    Make({}, 1);
    Frames(30);
    ExpectColor({0.5f, 0.5f, 0.5f, 1});
}

}  // namespace
