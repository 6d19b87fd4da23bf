#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class TrafficLane;
class TrafficLightGroup;

// A line across the lane where traffic waits while its light stops traffic.
struct StopLine {
    float distance = 0;  // along the lane, metres
    Handle<TrafficLightGroup> light;
    // Metres past the line a car needs free before it goes on, even at green: the junction's
    // depth and a car's room beyond it, so no queue ever stands across the cross street.
    float exitRoom = 0;
};

// A way off a lane: a car whose centre reaches `at` along it goes on at `toAt` along `to`.
struct LaneExit {
    float at = 0;
    Handle<TrafficLane> to;
    float toAt = 0;
    // Stretches of other lanes, from upstream to where this way crosses them, whose traffic goes
    // first: a car taking this exit waits at the stop line before it while something moves there.
    struct GiveWay {
        Handle<TrafficLane> lane;
        float from = 0, to = 0;
    };
    std::vector<GiveWay> giveWay;
};

// A directed polyline traffic drives along, in world coordinates.
class TrafficLane : public Component {
public:
    float speedLimit = 13.9f;  // m/s
    // Where traffic may leave this lane for another. An open lane's exits at its end are its only
    // ways on, and traffic takes one of them; none there: traffic stops at its end.
    std::vector<LaneExit> exits;
    std::vector<StopLine> stopLines;
    // Where a held-up car may pull out to pass, metres to the left of the lane (negative: to the
    // right), tried in order. Left offsets are where the oncoming traffic runs, so a car only pulls
    // out there with a long stretch clear ahead. None: no passing on this lane.
    std::vector<float> passOffsets;

    // closed: the last point leads back to the first.
    void SetPoints(std::vector<Vec3> points, bool closed = false);
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }

    float length() const;
    Vec3 PointAt(float distance) const;
    Vec3 DirectionAt(float distance) const;
    // Distance along the lane of the point nearest to p.
    float Project(const Vec3& p) const;
    // Distance from `from` forwards to `to` along the lane (round the loop for a closed lane);
    // negative when `to` is behind on an open lane.
    float Ahead(float from, float to) const;

private:
    float Wrap(float distance) const;
    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<float> cumulative_{0.0f};  // distance along the lane at each point, and round to the first when closed
};

}  // namespace vd
