// City plans and career and checkpoint level files: any bytes either check out or name their
// fault, and a level that checks out builds its route or names why not; nothing aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/city_levels.h"
#include "content/city_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!vd::ParseCityPlan(text, &error) && error.empty()) std::abort();
    vd::CityPlan grid;
    grid.avenues = {{-100, 11}, {0, 15, true}, {100, 11}, {200, 13}};
    grid.streets = {{-100, 11}, {0, 11}, {100, 15, true}};
    for (const char* mode : {"career", "checkpoint"}) {
        error.clear();
        auto level = vd::ParseCityLevel(text, mode, &error);
        if (!level) {
            if (error.empty()) std::abort();
            continue;
        }
        error.clear();
        auto route = vd::BuildCityRoute(grid, level->route, level->startAt, level->endAt, &error);
        if (!route && error.empty()) std::abort();
        if (route) {
            for (float c : level->checkpoints) (void)route->PointAt(route->AtStretch(c));
        }
    }
    return 0;
}
