#pragma once
#include <cstdint>

namespace vd {

class World;

// A diagnostic scene of everything the renderer draws: every mesh builder lit and shadowed,
// tinted glass, emissive lamps, a point-lit corner, a mirror camera into a render target, a
// number plate, fog, sky and a few thousand instanced props.
void BuildGallery3D(World& world);

// The mirror camera's render target (object "MirrorCamera"), for a raw image to show; 0 when
// the scene is not loaded.
std::uint32_t Gallery3DMirrorTexture();

}  // namespace vd
