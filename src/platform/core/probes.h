#pragma once
// Named read-outs of the running program's state, for scripts' "expect value NAME ...". Each
// class lists its own beside its code (a `ProbeList` at file scope in its .cpp), so a class-wide
// value and the probe that reads it are written in one place; the platform adds a few of its own
// ("time.scale", "scene.name").
#include <initializer_list>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/world.h"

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
inline std::string ProbeText(const std::string& v) { return v; }

// Reads a class-wide value.
template <class T>
Probes::Reader ValueProbe(const T* value) {
    return [value]() -> std::optional<std::string> { return ProbeText(*value); };
}

// Reads a field of the first such component in the scene (nothing while there is none).
template <class C, class T>
Probes::Reader FieldProbe(T C::*member) {
    return [member]() -> std::optional<std::string> {
        C* c = FindObjectOfType<C>();
        if (!c) return std::nullopt;
        return ProbeText(c->*member);
    };
}

// Registers its probes when the program starts: `const ProbeList kProbes{{"Class.field", ...}};`
// at file scope beside the class they read.
struct ProbeList {
    ProbeList(std::initializer_list<std::pair<const char*, Probes::Reader>> probes) {
        for (const auto& [name, reader] : probes) Probes::Register(name, reader);
    }
    // For lists made by a loop.
    explicit ProbeList(std::vector<std::pair<std::string, Probes::Reader>> probes) {
        for (auto& [name, reader] : probes) Probes::Register(std::move(name), std::move(reader));
    }
};

}  // namespace vd
