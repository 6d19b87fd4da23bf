#pragma once
#include <string>
#include <string_view>

namespace vd {

class GameObject;

// Coins, ownership flags and the panel slide the settings use. No state of its own: every
// call reads the stored value afresh.
class Utilities {
public:
    static void AddMoney(int amount);
    // Does not check the balance: callers compare with the price first.
    static void RemoveMoney(int amount);
    static bool GetLockState(std::string_view prefsKey);
    // Activates the object and slides it to the local position (x, y, 0) in 1 s, ease-out.
    static void MoveX(GameObject* object, float x, float y);

    // A coin amount with group separators and no decimals, in the user's number format.
    static std::string FormatN0(long long amount);
    // The same with an explicit separator (tests, and the fallback for locales without one).
    static std::string FormatN0(long long amount, std::string_view separator);
};

}  // namespace vd
