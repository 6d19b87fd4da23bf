/*
 * Hides the panel on enabling when its stored key is 1, which onPressButton writes at dismissal.
 */
#include "controls/gear_tutor.h"

#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"

namespace vd {

void GearTutor::OnEnable() {
    if (Prefs::GetInt(prefsName, 0) == 1) gameObject().SetActive(false);
}

void GearTutor::onPressButton() {
    Prefs::SetInt(prefsName, 1);
    gameObject().SetActive(false);
}

}  // namespace vd
