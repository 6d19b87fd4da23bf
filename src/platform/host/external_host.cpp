/*
 * Declines each call, leaving DesktopHost::Call to handle it.
 */
#include "platform/host/external_host.h"

namespace vd {

std::optional<HostCallResult> OfferToExternalHost(std::string_view, const std::vector<std::string>&) {
    return std::nullopt;
}

}  // namespace vd
