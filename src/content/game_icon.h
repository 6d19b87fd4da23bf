#pragma once
#include "platform/resources/image.h"

namespace vd {

// The game's icon, drawn rather than stored: an orange car on a road under a dusk sky, on a
// rounded square. The window shows it, and the build writes it out for the desktop's menus.
Image DrawGameIcon(int size);

}  // namespace vd
