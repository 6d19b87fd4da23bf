#pragma once
// "Night": the free-roam town after dark. A moonlit sky, lamps that pool light on the streets,
// windows lit from within. All of it is a handful of merged meshes and unlit materials, so the
// night costs a software renderer no more than the day: the sun's shadow pass goes, a few point
// lights and translucent pools come in.
#include <cstddef>
#include <utility>
#include <vector>

#include "content/town.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/resources/image.h"

namespace vd {

class World;
class Light;

// A soft round spot of light: white, alpha falling from `peak` at the centre to nothing at the
// rim and beyond, so the square it is drawn on never shows. Laid on the ground it reads as the
// pool under a lamp.
Image LightPoolImage(int size, float peak);

// Switches on the `shining` lamp lights nearest the main camera and off the rest.
class NearestLamps : public Component {
public:
    std::vector<Handle<Light>> lamps;
    int shining = 5;

    void LateUpdate() override;

private:
    std::vector<std::pair<float, std::size_t>> order_;
};

// Relights a town built by BuildTown (sun, sky, fog, windows, lamps). Call after the scene's
// cameras exist: the moon and stars keep to the main camera, so they must move after it does.
void DressTownForNight(World& world, const TownFixtures& fixtures);

}  // namespace vd
