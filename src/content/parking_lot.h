#pragma once
// The parking lot every parking level is played on: asphalt, painted rows of bays with parked
// cars round the edge, lamp posts, a market building on the north side, a barrier gate and a
// fence on the lot's low edge wall all round (tagged "engel", so it ends a level like any
// obstacle). The courses stay inside +-kCourseArea; the lot's own furniture lies beyond it.
namespace vd {

class World;

inline constexpr float kCourseArea = 76.0f;
inline constexpr float kLotFence = 106.0f;  // the edge wall's inner face from the centre, all four sides

void BuildParkingLot(World& world);

}  // namespace vd
