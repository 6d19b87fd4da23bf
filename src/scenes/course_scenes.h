#pragma once
// The lap and ramp modes: their selection screens (build index 15 and 4) and their level
// scenes "Lap" and "Ramp".

namespace vd {

class World;

void BuildSelectLapScene(World& w);
void BuildSelectRampScene(World& w);
void BuildLapScene(World& w);
void BuildRampScene(World& w);

}  // namespace vd
