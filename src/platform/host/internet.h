#pragma once
// The one question the game asks about the network: may it count on being online? Screens that
// offer a video only make sense online.

namespace vd {

// On the desktop the host's config answers it ("network": "online", "offline" or "auto", auto
// counting as online); with no desktop host installed the device counts as online.
bool IsDeviceOnline();

}  // namespace vd
