#include "platform/input/input.h"

#include <string>

namespace vd {
namespace {

constexpr std::string_view kNames[] = {
    "Unknown", "Return", "Escape", "Space", "Tab", "Backspace", "Left", "Right", "Up", "Down",
    "LeftCtrl", "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < std::size(kNames) ? kNames[i] : kNames[0];
}

void Input::SetKey(Key key, bool held) {
    std::size_t i = Index(key);
    if (i == 0 || held_[i] == held) return;
    held_[i] = held;
    (held ? down_ : up_)[i] = true;
}

void Input::ClearEdges() {
    down_.fill(false);
    up_.fill(false);
}

void Input::Reset() {
    held_.fill(false);
    ClearEdges();
}

}  // namespace vd
