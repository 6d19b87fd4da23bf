#pragma once
// The driver figure in the level car: the stored figure is copied onto the seat when the
// scene is created.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace vd {

// Figure templates by catalogue index.
struct Drivers {
    std::vector<Prefab> drivers;
};

// The eleven seated figures of the garage's driver catalogue.
const Drivers& DefaultDrivers();

// A figure's colours, for the garage's picture of it (outside the catalogue: figure 0).
struct DriverLook {
    Vec3 skin, shirt, hair;
};
DriverLook DriverLookOf(int index);

struct PlayerCarParts;

// For the garage car: every figure on the driver's seat, hidden but figure 0, kept in
// parts.drivers so dressing can show the selected one.
void AddAllDrivers(PlayerCarParts& parts, const Drivers& drivers = DefaultDrivers());

class DriverInstantiate : public Component {
public:
    Drivers drivers = DefaultDrivers();
    int driverIndex = 0;

    void Awake() override;
};

}  // namespace vd
