#pragma once

namespace vd {

// Diagnostic scenes for the car and its maps, loaded with --scene NAME: "Showroom" (the car
// dressed from the stored selections on a turning plinth), "TownPreview" and "DriftPreview"
// (each map with the car and a fixed overview camera), "ParkingPreview" (a parking level's
// props on a plain lot).
void RegisterCarScenes();

}  // namespace vd
