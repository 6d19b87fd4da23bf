/*
 * Writes the stored money value, or its default when none is stored, into the label on enabling.
 */
#include "menu/coin_balance.h"

#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "progress/keys.h"
#include "progress/utilities.h"

namespace vd {

void CoinBalance::OnEnable() {
    if (Text* t = label.get()) t->SetText(Utilities::FormatN0(Prefs::GetInt(Keys::money.name, Keys::money.def)));
}

}  // namespace vd
