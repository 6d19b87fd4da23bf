/*
 * Drives one frame: sets the shared clock, then calls the world and the registered systems phase
 * by phase. Scaled time gathers in accumulator_ and is spent in fixed steps, and the remainder
 * becomes fixedStepFraction_. RunStarts is repeated ahead of the update phases, so that components
 * added in between are dealt with first. Each phase walks systems_ directly, so a system's hook
 * must not add or remove systems.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/frame_profile.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace vd {

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::RunFrame(double unscaledDt) {
    // A NaN or infinite step would stay in the running totals for good, so it counts as a frame of
    // no length.
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    // Only game time is capped, before scaling; the unscaled clock keeps the full step.
    float clamped = static_cast<float>(std::min(unscaledDt, static_cast<double>(Time::kMaxDeltaTime)));
    Time::unscaledDeltaTime_ = static_cast<float>(unscaledDt);
    Time::unscaledTime_ += unscaledDt;
    Time::deltaTime_ = clamped * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    ++Time::frameCount_;

    for (EngineSystem* s : systems_) s->BeginFrame();

    std::optional<PhaseTimer> scripts(std::in_place, FramePhase::Scripts);
    SceneManager::ApplyPendingLoad(world_);
    world_.RunStarts();

    accumulator_ += Time::deltaTime_;
    fixedStepsLastFrame_ = 0;
    // A hair of tolerance so that steps of exactly 1/50 s are not lost to rounding.
    constexpr double kStep = Time::kFixedDeltaTime;
    // With an empty accumulator, 0.05 s of scaled time runs two steps of 0.02 s and leaves 0.01 s,
    // a fraction of 0.5.
    while (accumulator_ + 1e-7 >= kStep) {
        accumulator_ -= kStep;
        Time::inFixedStep_ = true;
        world_.FixedUpdate();
        for (EngineSystem* s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        Time::fixedTime_ += kStep;
        Time::inFixedStep_ = false;
        ++fixedStepsLastFrame_;
        world_.RunStarts();
    }
    // The tolerance can take a step slightly early and leave a tiny negative remainder, which
    // would make the fraction negative.
    if (accumulator_ < 0) accumulator_ = 0;
    Time::fixedStepFraction_ = static_cast<float>(std::min(1.0, accumulator_ / kStep));

    for (EngineSystem* s : systems_) s->BeforeUpdate();
    world_.RunStarts();
    world_.Update();
    world_.TickRoutines();
    for (EngineSystem* s : systems_) s->AfterUpdate(Time::deltaTime_);
    world_.RunStarts();
    world_.LateUpdate();
    // Ends the timer here, so that rendering is not counted as script time.
    scripts.reset();

    for (EngineSystem* s : systems_) s->Render();
    {
        PhaseTimer gui(FramePhase::Ui);
        world_.OnGUI();
    }
    for (EngineSystem* s : systems_) s->Present();

    world_.RemoveDestroyed();
    for (EngineSystem* s : systems_) s->EndFrame();
    FrameProfile::EndFrame();
}

}  // namespace vd
