#pragma once
// Level files come from disk and may hold anything: their fields are read through this, which
// checks each one's type and range and keeps the first fault, with the field's path, for the log.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace vd {

class CheckedJson {
public:
    explicit CheckedJson(std::string* error) : error_(error) {}
    bool ok() const { return ok_; }
    void Fail(const std::string& what);

    // The number at key, def when there is none; anything but a finite number in [lo, hi] is a fault.
    float Number(const nlohmann::json& j, const char* key, float def, float lo, float hi, const std::string& where);
    // The point at key, an array of three numbers each in [lo, hi]; def when there is none.
    Vec3 Point(const nlohmann::json& j, const char* key, const Vec3& def, float lo, float hi, const std::string& where);
    // The flag at key, def when there is none (or j is no object); anything but true or false is a fault.
    bool Flag(const nlohmann::json& j, const char* key, bool def, const std::string& where);

private:
    std::string* error_;
    bool ok_ = true;
};

// The largest level file read: the biggest shipped one is a few KiB.
constexpr std::size_t kMaxLevelBytes = 256 * 1024;

// What every level file is before anything else: within the size, valid JSON, one object,
// whose "kind" is `kind`. Returns that object, or nothing with the fault in error.
std::optional<nlohmann::json> ParseLevelRoot(std::string_view text, std::string_view kind, std::string* error);

}  // namespace vd
