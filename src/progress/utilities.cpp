/*
 * Changes the coin balance in the preferences, reads ownership flags there, slides a panel in and
 * writes amounts with group separators. Both balance changes read the stored value, clamp the sum
 * to the int range and write it back. The one-argument formatter looks up the user's separator and
 * hands it to the two-argument one, which does the grouping.
 */
#include "progress/utilities.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale>

#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "progress/keys.h"

namespace vd {
namespace {

// 32-bit coin arithmetic that stops at the ends instead of wrapping: a balance near the top
// must not turn into a debt.
int SaturatingAdd(int a, long long b) {
    long long r = static_cast<long long>(a) + b;
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

std::string UserGroupSeparator() {
    // Looked up on the first call and kept for the rest of the run.
    static const std::string sep = [] {
        try {
            std::locale user("");
            const auto& np = std::use_facet<std::numpunct<char>>(user);
            if (!np.grouping().empty() && np.grouping()[0] > 0) return std::string(1, np.thousands_sep());
        } catch (...) {
            // The environment names a locale this machine does not have.
        }
        return std::string(",");  // the invariant format's separator
    }();
    return sep;
}

}  // namespace

void Utilities::AddMoney(int amount) {
    Prefs::SetInt(Keys::money.name, SaturatingAdd(Prefs::GetInt(Keys::money.name, Keys::money.def), amount));
}

void Utilities::RemoveMoney(int amount) {
    // Widened before the minus sign, because negating INT_MIN as an int would overflow.
    Prefs::SetInt(Keys::money.name,
                  SaturatingAdd(Prefs::GetInt(Keys::money.name, Keys::money.def), -static_cast<long long>(amount)));
}

// A key that was never stored reads 0 and gives false.
bool Utilities::GetLockState(std::string_view prefsKey) { return Prefs::GetInt(prefsKey, 0) != 0; }

void Utilities::MoveX(GameObject* object, float x, float y) {
    if (!object) return;
    object->SetActive(true);
    Tween::MoveLocal(object, Vec3(x, y, 0), 1.0f).SetEase(Ease::OutExpo);
}

std::string Utilities::FormatN0(long long amount) { return FormatN0(amount, UserGroupSeparator()); }

std::string Utilities::FormatN0(long long amount, std::string_view separator) {
    bool negative = amount < 0;
    // Negated in unsigned arithmetic, because the lowest long long has no positive counterpart.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    std::string digits = std::to_string(v);
    std::string out;
    // The first group takes the digits left over from threes: 1234567 has 7 digits, so lead is 1
    // and the result 1,234,567. For 123456 the remainder 0 becomes 3, otherwise the text would
    // begin with a separator.
    int lead = static_cast<int>(digits.size() % 3);
    if (lead == 0) lead = 3;
    out.append(digits, 0, static_cast<std::size_t>(lead));
    for (std::size_t i = static_cast<std::size_t>(lead); i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

}  // namespace vd
