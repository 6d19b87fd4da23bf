#pragma once
// Named read-outs of the game's state for scripts' "expect value NAME ...": class-wide values
// ("Level_Park.selectedLeveL_park"), fields of the first such component in the scene, and a few
// of the platform's own ("time.scale", "scene.name").
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Probes {
public:
    using Reader = std::function<std::optional<std::string>()>;  // empty: nothing to read now
    static void Register(std::string name, Reader reader);
    // nullopt when no probe has the name or it has nothing to read (no such component now).
    static std::optional<std::string> Read(std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
};

std::string ProbeText(bool v);
std::string ProbeText(int v);
std::string ProbeText(long long v);
std::string ProbeText(float v);
std::string ProbeText(double v);

// Every probe of this build.
void RegisterGameProbes();
// The dressed car's and the garage's (garage_probes.cpp); RegisterGameProbes calls it.
void RegisterGarageProbes();

}  // namespace vd
