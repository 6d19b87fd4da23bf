/*
 * Checks tweening by stepping simulated frames of a fixed length and reading object transforms at
 * chosen moments. The easing test calls Evaluate directly, while the others go through TweenTest,
 * which registers a TweenSystem with the engine so that stepped frames advance the tweens. Tweens
 * are started and killed through static calls, so they are cleared before and after each test to
 * keep one test from leaking into the next. Expected values follow from frames times step: 30
 * frames of 1/60 s are half of a one-second tween.
 */
#include <gtest/gtest.h>

#include "../core/core_fixture.h"
#include "platform/tween/tween.h"

using namespace vd;

class TweenTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Tween::KillAll();
        engine.AddSystem(&tweens);
        box = world.CreateObject("box");
    }
    void TearDown() override {
        Tween::KillAll();
        CoreTest::TearDown();
    }
    float X() const { return box->transform().localPosition().x; }
    TweenSystem tweens;
    GameObject* box = nullptr;
};

TEST(Easing, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InExpo, Ease::OutExpo,
                   Ease::InOutExpo, Ease::InCirc, Ease::OutCirc, Ease::InBack, Ease::OutBack, Ease::InElastic,
                   Ease::OutElastic, Ease::InBounce, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-3) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-3) << static_cast<int>(e);
    }
    // Exponential ease-out covers almost all of the way in the first half.
    EXPECT_NEAR(Evaluate(Ease::OutExpo, 0.5f), 1 - std::pow(2.0f, -5.0f), 1e-5);
    EXPECT_NEAR(Evaluate(Ease::InOutExpo, 0.5f), 0.5f, 1e-5);
    EXPECT_LT(Evaluate(Ease::InExpo, 0.5f), 0.05f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "back curves overshoot";
}

TEST_F(TweenTest, MoveLocalUsesExponentialEaseOutOverOneSecondByDefault) {
    Tween::MoveLocal(box, {100, 0, 0});
    // Half a second in, the expected place is 100 * (1 - 2^-5) = 96.875, which a linear curve (50)
    // would miss by far.
    Frames(30, 1.0 / 60.0);
    EXPECT_NEAR(X(), 100 * Evaluate(Ease::OutExpo, 0.5f), 0.5);
    Frames(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(Tween::IsTweening(box));
}

TEST_F(TweenTest, ScaledTimeDrivesTweensUnlessTheyIgnoreIt) {
    GameObject* panel = world.CreateObject("panel");
    Tween::MoveLocal(box, {10, 0, 0}).SetEase(Ease::Linear);
    Tween::MoveLocal(panel, {10, 0, 0}).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // Scale 0 freezes only the box. The panel keeps counting real frame time, so 30 frames bring
    // it to 10 * 0.5 = 5.
    Time::SetTimeScale(0);
    Frames(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(), 0) << "paused game: the tween stands still";
    EXPECT_NEAR(panel->transform().localPosition().x, 5, 0.01);
    Time::SetTimeScale(1);
    Frames(60, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case { LoopType type; int plays; float afterTwoAndAHalf; float atEnd; };
    // Linear tweens of 1 s from 0 to 10, sampled at 2.5 s and at 10.5 s.
    const Case cases[] = {
        {LoopType::Restart, 3, 5, 10},
        {LoopType::Yoyo, 3, 5, 10},      // there, back, there again
        {LoopType::Yoyo, 2, 0, 0},       // a yoyo ends where it began after an even count
        {LoopType::Incremental, 3, 25, 30},
        {LoopType::Restart, -1, 5, 5},   // endless
    };
    for (const Case& c : cases) {
        // The start value is read from the object, so the place where the previous case ended must
        // be wiped first.
        box->transform().SetLocalPosition({0, 0, 0});
        Tween::MoveLocal(box, {10, 0, 0}).SetEase(Ease::Linear).SetLoop(c.type, c.plays);
        // 125 steps of 0.02 s make 2.5 s, and the 400 below add 8 s. The play count includes the
        // first run: Incremental with 3 plays stands at 10 + 10 + 5 = 25 here and stops at 30.
        Frames(125, 0.02);
        EXPECT_NEAR(X(), c.afterTwoAndAHalf, 0.05) << static_cast<int>(c.type) << " x" << c.plays;
        Frames(400, 0.02);
        EXPECT_NEAR(X(), c.atEnd, 0.05) << static_cast<int>(c.type) << " x" << c.plays;
        // Needed for the endless case, which would otherwise go on moving the box.
        Tween::Kill(box);
    }
}

TEST_F(TweenTest, ByAmountsStartFromWhereTheObjectIs) {
    box->transform().SetLocalPosition({5, 1, 0});
    Tween::MoveLocalBy(box, {2, 0, 0}, 0.5f);
    Tween::RotateLocalBy(box, {0, 360, 0}, 0.5f).SetEase(Ease::Linear);
    // 15 frames are half of the 0.5 s, so the turn is at 180 degrees. Start and end are the same
    // orientation, so a shortest-path blend would not move at all.
    Frames(15, 1.0 / 60.0);
    EXPECT_NEAR(box->transform().localEulerAngles().y, 180, 0.5) << "a whole turn goes the long way";
    Frames(20, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(), 7);
    EXPECT_FLOAT_EQ(box->transform().localPosition().y, 1);
}

TEST_F(TweenTest, CompletionRunsOnceAndIsDroppedWithItsOwner) {
    int done = 0;
    Tween::MoveLocal(box, {1, 0, 0}, 0.1f).OnComplete([&] { ++done; });
    // 0.4 s runs well past the 0.1 s tween, so a callback that fired again on later frames would
    // be counted.
    Frames(20, 0.02);
    EXPECT_EQ(done, 1);

    struct Owner : Component {
        int got = 0;
        void Got() { ++got; }
    };
    GameObject* ownerObj = world.CreateObject("owner");
    auto* owner = ownerObj->AddComponent<Owner>();
    int freeRan = 0;
    // Binding the callback to a component ties it to that component's life. The plain lambda below
    // has no owner and serves as the control that completions still run.
    Tween::MoveLocal(box, {2, 0, 0}, 0.1f).OnComplete(Callback(owner, &Owner::Got));
    Tween::MoveLocal(world.CreateObject("other"), {2, 0, 0}, 0.1f).OnComplete([&] { ++freeRan; });
    Destroy(ownerObj);
    Frames(20, 0.02);  // the owner went at the end of the first frame; the tween ended later
    EXPECT_EQ(freeRan, 1);
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(TweenTest, KillStopsWhereItIsAndADestroyedTargetEndsItsTweens) {
    int done = 0;
    Tween::MoveLocal(box, {10, 0, 0}).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(30, 1.0 / 60.0);
    // Kill returns how many tweens it ended. It leaves the box near 5 and does not run the
    // completion callback.
    EXPECT_EQ(Tween::Kill(box), 1);
    float at = X();
    Frames(60, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(), at);
    EXPECT_EQ(done, 0);
    // The target is destroyed while this tween still waits in its delay, so waiting tweens must be
    // dropped too.
    Tween::Scale(box, {2, 2, 2}).SetDelay(0.5f);
    Destroy(box);
    Frames(120, 1.0 / 60.0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItBegins) {
    Tween::MoveLocal(box, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(20, 0.02);
    EXPECT_FLOAT_EQ(X(), 0);
    box->transform().SetLocalPosition({4, 0, 0});  // moved before it begins: starts from here
    // At 1.0 s in total the tween has run for 0.5 s, halfway from 4 to 10, which is 7. A start
    // value captured at creation would give 5.
    Frames(30, 0.02);
    EXPECT_NEAR(X(), 7, 0.05);
}
