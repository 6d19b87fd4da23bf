#pragma once
// The frame's input state. Platform events (SDL, or the script runner) are fed in before the
// frame's first hook; during the frame the state is read-only for the game.
#include <array>
#include <optional>
#include <string_view>

namespace vd {

enum class Key : int {
    Unknown = 0,
    Return, Escape, Space, Tab, Backspace, Left, Right, Up, Down,
    LeftCtrl, RightCtrl, LeftShift, RightShift, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "Return", "LeftCtrl", "A", "0" (digits), "F11"; case-sensitive as the script language writes them.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input {
public:
    static bool GetKey(Key key) { return held_[Index(key)]; }
    static bool GetKeyDown(Key key) { return down_[Index(key)]; }
    static bool GetKeyUp(Key key) { return up_[Index(key)]; }

    // Feeding side (platform event pump, script runner). A press and release inside one frame
    // reports both the down and the up edge.
    static void SetKey(Key key, bool held);
    // Called at the end of every frame: the edges were seen by that frame. Events that arrive
    // before the next frame (pumped or scripted) make the next edges.
    static void ClearEdges();
    static void Reset();

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key k) {
        auto i = static_cast<std::size_t>(k);
        return i < kCount ? i : 0;
    }
    static inline std::array<bool, kCount> held_{};
    static inline std::array<bool, kCount> down_{};
    static inline std::array<bool, kCount> up_{};
};

}  // namespace vd
