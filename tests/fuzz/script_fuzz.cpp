// Scenario scripts: any text parses to lines or to a named error, and every comparison the
// parsed lines could make is decided without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "app/script_ui.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vd::World world;
    static vd::Engine engine(world);
    static vd::ScriptRunner* runner = [] {
        auto* r = new vd::ScriptRunner(engine, 1.0 / 60.0, nullptr);
        vd::AddUiCommands(*r);
        return r;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vd::ParsedScript script = runner->Parse(text);
    if (script.errorLine && script.error.empty()) std::abort();
    for (const vd::ScriptLine& line : script.lines) {
        const std::vector<std::string>& w = line.words;
        if (w.size() >= 3) vd::CompareValues(w[w.size() - 3], w[w.size() - 2], w[w.size() - 1], 0.001, nullptr);
    }
    return 0;
}
