/*
 * Puts a number into a translated text, or into the English one when the lookup yields none.
 */
#include "localization/counted_text.h"

#include "localization/localization_service.h"

namespace vd {

std::string CountedText(const char* key, const char* english, long long number) {
    using Localization::LocalizationService;
    std::string text = english;
    if (LocalizationService::IsLive()) {
        if (LocalizationService* s = LocalizationService::Instance()) {
            std::string found = s->GetTextByKey(key);
            // These are GetTextByKey()'s placeholders for a missing or empty key; changed there,
            // they must change here.
            if (found.rfind("[ERROR KEY", 0) != 0 && found != "[EMPTY]") text = std::move(found);
        }
    }
    const std::string n = std::to_string(number);
    if (std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
    else text += n;
    return text;
}

}  // namespace vd
