#pragma once
// Curved driving surfaces (a loop, a half-pipe, a banked bend): rows of points across the
// surface, one row after another along it, stitched into triangles. The same triangles are
// drawn and collided with, so the car drives exactly on what the player sees.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace vd {

class GameObject;
class Material;

struct Ribbon {
    // rows[i][j]: the j-th point across the surface at the i-th step along it; every row has
    // the same number of points.
    std::vector<std::vector<Vec3>> rows;
    // The side each row faces, when the surface knows it better than a point can (a loop whose
    // curve tightens towards its top); empty: ask upAt.
    std::vector<Vec3> rowUp;

    // The side a face shows is the one `up(point)` points to; the underside is drawn as well
    // (from below a loop's outside is seen), `thickness` below the top.
    std::shared_ptr<Mesh> BuildMesh(Vec3 (*upAt)(const Vec3&, const void*), const void* context, float thickness,
                                    float uvMetres = 4.0f) const;
};

// Draws the surface and makes it solid (a static triangle collider) under parent.
GameObject* PlaceRibbon(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                        const std::shared_ptr<Material>& material);

}  // namespace vd
