/*
 * Maps names to reader functions and runs the reader anew on each Read, so the text reflects the
 * state at that moment.
 */
#include "platform/core/probes.h"

#include <charconv>
#include <map>

namespace vd {
namespace {

// Built on first use, because file-scope ProbeLists register during static initialisation, whose
// order across source files is not fixed.
std::map<std::string, Probes::Reader, std::less<>>& Registry() {
    static std::map<std::string, Probes::Reader, std::less<>> registry;
    return registry;
}

// Gives the shortest text that parses back to the same T, so 0.1f becomes "0.1"; widening it to
// double first would add digits.
template <class T>
std::string FloatText(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

}  // namespace

// Registering a name again replaces its earlier reader.
void Probes::Register(std::string name, Reader reader) { Registry()[std::move(name)] = std::move(reader); }

std::optional<std::string> Probes::Read(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end() || !it->second) return std::nullopt;
    return it->second();
}

bool Probes::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Probes::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

std::string ProbeText(bool v) { return v ? "true" : "false"; }
std::string ProbeText(int v) { return std::to_string(v); }
std::string ProbeText(long long v) { return std::to_string(v); }
std::string ProbeText(double v) { return FloatText(v); }
std::string ProbeText(float v) { return FloatText(v); }

}  // namespace vd
