/*
 * Turns a list of points into a road that can be measured in metres. SetPoints builds a table of
 * running distances, and the other methods read it: PointAt and DirectionAt go from distance to
 * position and heading, Project goes back from a position to a distance. Distances wrap on a
 * closed lane and clamp to the ends of an open one.
 */
#include "platform/traffic/traffic_lane.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vd {

void TrafficLane::SetPoints(std::vector<Vec3> points, bool closed) {
    points_ = std::move(points);
    closed_ = closed;
    // Entry i is the distance to point i, starting at 0; a closed lane gets one more entry for the
    // segment back to the first point.
    cumulative_.assign(1, 0.0f);
    std::size_t n = points_.size();
    std::size_t segments = n < 2 ? 0 : (closed_ ? n : n - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        cumulative_.push_back(cumulative_.back() + glm::length(points_[(i + 1) % n] - points_[i]));
    }
}

float TrafficLane::length() const { return cumulative_.back(); }

float TrafficLane::Wrap(float d) const {
    float len = length();
    if (len <= 0) return 0;
    if (closed_) return Repeat(d, len);
    return std::clamp(d, 0.0f, len);
}

Vec3 TrafficLane::PointAt(float distance) const {
    if (points_.empty()) return Vec3(0.0f);
    const auto& c = cumulative_;
    if (c.size() < 2) return points_.front();
    float d = Wrap(distance);
    std::size_t i = static_cast<std::size_t>(std::upper_bound(c.begin(), c.end(), d) - c.begin());
    // At the very end upper_bound runs past the table, so the clamp keeps the last segment. With
    // entries 0, 10, 30, a distance of 15 gives i = 2 and t = 0.25.
    i = std::clamp<std::size_t>(i, 1, c.size() - 1);
    float segment = c[i] - c[i - 1];
    float t = segment > 0 ? (d - c[i - 1]) / segment : 0;
    const Vec3& a = points_[(i - 1) % points_.size()];
    const Vec3& b = points_[i % points_.size()];
    return glm::mix(a, b, t);
}

Vec3 TrafficLane::DirectionAt(float distance) const {
    float len = length();
    if (len <= 0) return Vec3(0, 0, 1);
    // Looking a little either side smooths the turn at each corner point.
    constexpr float kSpan = 2.0f;
    float a = closed_ ? distance - kSpan : std::max(0.0f, distance - kSpan);
    float b = closed_ ? distance + kSpan : std::min(len, distance + kSpan);
    Vec3 d = PointAt(b) - PointAt(a);
    float l = glm::length(d);
    return l > 1e-5f ? d / l : Vec3(0, 0, 1);
}

float TrafficLane::Project(const Vec3& p) const {
    const auto& c = cumulative_;
    if (c.size() < 2) return 0;
    float best = 0, bestDist = 1e30f;
    for (std::size_t i = 1; i < c.size(); ++i) {
        const Vec3& a = points_[(i - 1) % points_.size()];
        const Vec3& b = points_[i % points_.size()];
        Vec3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
        float dist = glm::length(p - (a + ab * t));
        // On a tie the earlier segment wins.
        if (dist < bestDist) {
            bestDist = dist;
            best = c[i - 1] + t * (c[i] - c[i - 1]);
        }
    }
    return best;
}

float TrafficLane::Ahead(float from, float to) const {
    // From 90 to 10 on a 100 m loop is 20 ahead; an open lane gives a negative result for
    // something behind.
    if (closed_) return Repeat(to - from, length());
    return to - from;
}

}  // namespace vd
