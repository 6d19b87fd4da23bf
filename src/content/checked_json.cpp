/*
 * Checks a level file as a whole with ParseLevelRoot(), and single fields with CheckedJson. A bad
 * field does not stop the reading: it goes to Fail() and its default is returned, so a caller can
 * read on and ask ok() at the end.
 */
#include "content/checked_json.h"

#include <cmath>
#include <cstdio>

namespace vd {

void CheckedJson::Fail(const std::string& what) {
    // ok_ has to be tested before it is cleared, as it is what keeps a later fault from
    // overwriting the first message.
    if (ok_ && error_) *error_ = what;
    ok_ = false;
}

float CheckedJson::Number(const nlohmann::json& j, const char* key, float def, float lo, float hi, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) {
        Fail(where + "." + key + " is not a number");
        return def;
    }
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s.%s = %g is out of range [%g, %g]", where.c_str(), key, v, lo, hi);
        Fail(buf);
        return def;
    }
    return static_cast<float>(v);
}

Vec3 CheckedJson::Point(const nlohmann::json& j, const char* key, const Vec3& def, float lo, float hi, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_array() || it->size() != 3) {
        Fail(where + "." + key + " is not three numbers");
        return def;
    }
    // Number() looks its value up by key, so the three elements become an object with x, y and z.
    // A bad second element of "pos" is then reported under pos.y, and just that coordinate falls
    // back to def.
    const nlohmann::json xyz = {{"x", (*it)[0]}, {"y", (*it)[1]}, {"z", (*it)[2]}};
    const std::string at = where + "." + key;
    return {Number(xyz, "x", def.x, lo, hi, at), Number(xyz, "y", def.y, lo, hi, at), Number(xyz, "z", def.z, lo, hi, at)};
}

bool CheckedJson::Flag(const nlohmann::json& j, const char* key, bool def, const std::string& where) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) {
        Fail(where + "." + key + " is not true or false");
        return def;
    }
    return it->get<bool>();
}

std::optional<nlohmann::json> ParseLevelRoot(std::string_view text, std::string_view kind, std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<nlohmann::json> {
        if (error) *error = what;
        return std::nullopt;
    };
    if (text.size() > kMaxLevelBytes) return fail("larger than " + std::to_string(kMaxLevelBytes / 1024) + " KiB");
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_object()) return fail("not a JSON object");
    auto k = root.find("kind");
    if (k == root.end() || !k->is_string() || k->get<std::string>() != kind) {
        return fail("kind must be \"" + std::string(kind) + "\"");
    }
    return root;
}

}  // namespace vd
