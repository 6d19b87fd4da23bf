#include <benchmark/benchmark.h>

#include "content/course_content.h"
#include "content/course_levels.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace {

// What entering a lap or ramp level costs beyond the scene itself: reading the level's file
// and spawning its content (colliders, zones, merged looks), for the first and the last level.
void BM_SpawnCourseLevel(benchmark::State& state, const char* kind) {
    const int number = static_cast<int>(state.range(0));
    for (auto _ : state) {
        vd::World world;
        world.MakeCurrent();
        vd::PhysicsWorld physics;
        physics.MakeCurrent();
        std::optional<vd::CourseLevel> level = vd::LoadCourseLevel(kind, number);
        benchmark::DoNotOptimize(vd::Instantiate(vd::CourseLevelPrefabs(kind)[static_cast<std::size_t>(number - 1)], nullptr,
                                                 vd::Vec3(0.0f), vd::QuatIdentity()));
        benchmark::DoNotOptimize(level);
        world.ClearScene();
    }
}
BENCHMARK_CAPTURE(BM_SpawnCourseLevel, lap, "lap")->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpawnCourseLevel, ramp, "ramp")->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
