#pragma once

namespace vd {

class World;

// A diagnostic scene for paint laid on a surface: a wide ground sheet and, in its very plane, a
// smaller sheet one depth layer up, seen from high above at a grazing angle, hundreds of metres
// out, where the depth buffer's steps are coarsest. The upper sheet must win every one of its
// pixels.
void BuildDepthLayersScene(World& world);

}  // namespace vd
