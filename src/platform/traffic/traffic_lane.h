#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class TrafficLightGroup;

// A line across the lane where traffic waits while its light stops traffic.
struct StopLine {
    float distance = 0;  // along the lane, metres
    Handle<TrafficLightGroup> light;
};

// A directed polyline traffic drives along, in world coordinates.
class TrafficLane : public Component {
public:
    std::vector<Vec3> points;
    float speedLimit = 13.9f;  // m/s
    bool closed = false;       // the last point leads back to the first
    std::vector<Handle<TrafficLane>> next;  // where an open lane leads; none: traffic stops at its end
    std::vector<StopLine> stopLines;

    float length() const;
    Vec3 PointAt(float distance) const;
    Vec3 DirectionAt(float distance) const;
    // Distance along the lane of the point nearest to p.
    float Project(const Vec3& p) const;
    // Distance from `from` forwards to `to` along the lane (round the loop for a closed lane);
    // negative when `to` is behind on an open lane.
    float Ahead(float from, float to) const;

private:
    const std::vector<float>& Cumulative() const;
    float Wrap(float distance) const;
    mutable std::vector<float> cumulative_;
    mutable std::vector<Vec3> cachedPoints_;
    mutable bool cachedClosed_ = false;
};

}  // namespace vd
