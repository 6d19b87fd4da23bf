#pragma once
// A host outside the program that may take the host calls before the stand-in does: in the
// browser, the page's JavaScript host object. On the desktop there is none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace vd {

// The outside host's answer to a call; nothing when it leaves the call to the stand-in.
std::optional<HostCallResult> OfferToExternalHost(std::string_view method, const std::vector<std::string>& args);

}  // namespace vd
