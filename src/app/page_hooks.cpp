// Read-outs for a page that embeds the game (the browser build's own checks use them): the
// probes a script's "expect value" reads, where a script's "tap" would land, and the stored
// settings. The texts are kept until the next call.
#include <cstdio>
#include <string>

#include "app/probes.h"
#include "app/script_ui.h"
#include "platform/store/settings_store.h"

namespace {
std::string g_answer;
}

// The probe's value; "" when there is no such probe or nothing to read now.
extern "C" const char* velmora_probe(const char* name) {
    g_answer = name ? vd::Probes::Read(name).value_or("") : "";
    return g_answer.c_str();
}

// "X Y" in touch pixels (origin bottom left), or "!" and why it cannot be tapped.
extern "C" const char* velmora_locate(const char* path) {
    float x = 0, y = 0;
    std::string why;
    if (!path || !vd::AimAt(path, x, y, why)) g_answer = "!" + (path ? why : std::string("no path"));
    else g_answer = std::to_string(x) + " " + std::to_string(y);
    return g_answer.c_str();
}

// ShownBoxes, one a line: "X0 Y0 X1 Y1 NAME" in touch pixels (origin bottom left). The page keeps
// its own buttons off them.
extern "C" const char* velmora_shown_boxes() {
    g_answer.clear();
    char line[96];
    for (const vd::ScreenBoxShown& b : vd::ShownBoxes()) {
        std::snprintf(line, sizeof line, "%.0f %.0f %.0f %.0f ", b.min.x, b.min.y, b.max.x, b.max.y);
        g_answer += line + b.where + "\n";
    }
    return g_answer.c_str();
}

// A whole-number setting as the store holds it ("money", "jant"); `missing` when it has none.
extern "C" int velmora_pref_int(const char* key, int missing) {
    if (!key || !vd::Prefs::HasKey(key)) return missing;
    return vd::Prefs::GetInt(key, missing);
}
