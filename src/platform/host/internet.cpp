/*
 * Answers whether the device is online; without a desktop host it says yes.
 */
#include "platform/host/internet.h"

#include "platform/host/desktop_host.h"

namespace vd {

bool IsDeviceOnline() {
    auto* desktop = dynamic_cast<DesktopHost*>(HostBridge::host());
    return !desktop || desktop->config().network != "offline";
}

}  // namespace vd
