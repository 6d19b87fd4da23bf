#pragma once

namespace vd {

class World;

// Everything the presentation layer draws at once, for looking and measuring: the 3D gallery
// with the interface gallery's widgets over it, the mirror shown in the raw image.
void BuildGalleryScene(World& world);

}  // namespace vd
