// Lap and ramp level files are data a designer (or anyone with the game's folder) edits: any
// bytes must give a level or a reason, never a crash, and a level that is read must hold only
// finite numbers inside the ranges the game builds with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/course_levels.h"

namespace {
void CheckFinite(const vd::CourseBox& b) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(b.position[i]) || !std::isfinite(b.euler[i]) || !(b.size[i] > 0)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view kind : {"lap", "ramp"}) {
        std::string error;
        if (auto level = vd::ParseCourseLevel(text, kind, &error)) {
            if (kind == "lap" && level->centre.size() < 3) std::abort();
            CheckFinite(level->start);
            CheckFinite(level->finish);
            for (const auto* list : {&level->surfaces, &level->walls, &level->fails, &level->pins, &level->scenery}) {
                for (const vd::CourseBox& b : *list) CheckFinite(b);
            }
            for (const vd::CoursePoint& p : level->route) {
                if (!std::isfinite(p.x) || !std::isfinite(p.z) || !(p.speed > 0)) std::abort();
            }
        } else if (error.empty()) {
            std::abort();  // a refusal always says why
        }
    }
    return 0;
}
