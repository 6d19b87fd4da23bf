#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "content/level_data.h"
#include "content/parking_content.h"
#include "levels/level_controller.h"
#include "platform/core/math.h"

using namespace vd;

namespace {

// A box on the ground: centre, heading (degrees, 0 along +Z, positive to the right) and half sizes.
struct Footprint {
    Vec2 centre;
    float heading = 0;
    float halfAcross = 0, halfAlong = 0;

    Vec2 along() const { return {std::sin(glm::radians(heading)), std::cos(glm::radians(heading))}; }
    Vec2 across() const { return {along().y, -along().x}; }

    float DistanceTo(Vec2 p) const {
        Vec2 d = p - centre;
        float a = std::max(std::fabs(glm::dot(d, along())) - halfAlong, 0.0f);
        float c = std::max(std::fabs(glm::dot(d, across())) - halfAcross, 0.0f);
        return std::hypot(a, c);
    }

    // Points round the edge every few centimetres: two boxes that cross without a corner inside
    // the other still share edge points.
    std::vector<Vec2> Edge() const {
        std::vector<Vec2> out;
        const std::array<Vec2, 4> corners = {centre + along() * halfAlong + across() * halfAcross,
                                             centre + along() * halfAlong - across() * halfAcross,
                                             centre - along() * halfAlong - across() * halfAcross,
                                             centre - along() * halfAlong + across() * halfAcross};
        for (std::size_t i = 0; i < 4; ++i) {
            Vec2 a = corners[i], b = corners[(i + 1) % 4];
            int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.03f));
            for (int k = 0; k <= steps; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
        }
        return out;
    }
};

float Gap(const Footprint& a, const Footprint& b) {
    float best = 1e9f;
    for (Vec2 p : a.Edge()) best = std::min(best, b.DistanceTo(p));
    for (Vec2 p : b.Edge()) best = std::min(best, a.DistanceTo(p));
    return best;
}

Footprint Of(const PlacedItem& o) {
    Vec3 size = ObstacleSize(o);
    return {{o.x, o.z}, o.heading, size.x / 2, size.z / 2};
}

// The player's car body, as its hull collider is sized.
constexpr float kCarHalfWidth = 0.9f, kCarHalfLength = 2.175f;
// What a car standing still anywhere along the win square must keep between it and the bay's end.
constexpr float kRoomPastTheSquare = 0.3f;

// The least gap between the car, stopped anywhere along its bay from the near to the far edge
// of the square the win tests, and any of the level's obstacles.
float LeastRoomInTheBay(const ParkingLevel& level) {
    float least = 1e9f;
    const Footprint bay{{level.finish.x, level.finish.z}, level.finish.heading, 0, 0};
    for (float shift : {-kSpotHalfWidth, -kSpotHalfWidth / 2, 0.0f, kSpotHalfWidth / 2, kSpotHalfWidth}) {
        Footprint car{bay.centre + bay.along() * shift, level.finish.heading, kCarHalfWidth, kCarHalfLength};
        for (const PlacedItem& o : level.obstacles) least = std::min(least, Gap(car, Of(o)));
    }
    return least;
}

ParkingLevel Fixture(const char* json) {
    std::string error;
    auto level = ParseParkingLevel(json, &error);
    EXPECT_TRUE(level) << error;
    return level ? *level : ParkingLevel{};
}

}  // namespace

// A bay closed by a barrier 3.3 m past its centre: a car that stops at the square's far edge
// touches it; moved back half a metre it has room. The measure sees a barrier turned across.
TEST(ParkingBayRoom, TheMeasureFindsAnEndTooCloseToTheSquare) {
    ParkingLevel tight = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":20},
        "obstacles": [{"type":"barrier","x":0,"z":23.3,"heading":90,"length":4}]})");
    ParkingLevel roomy = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":0,"z":20},
        "obstacles": [{"type":"barrier","x":0,"z":23.8,"heading":90,"length":4}]})");
    ParkingLevel sideways = Fixture(R"({"kind": "parking", "start": {"x":0,"z":0}, "finish": {"x":20,"z":0,"heading":90},
        "obstacles": [{"type":"barrier","x":23.3,"z":0,"heading":0,"length":4}]})");
    EXPECT_LT(LeastRoomInTheBay(tight), kRoomPastTheSquare);
    EXPECT_NEAR(LeastRoomInTheBay(roomy), 3.8f - 0.175f - kSpotHalfWidth - kCarHalfLength, 0.03f);
    EXPECT_LT(LeastRoomInTheBay(sideways), kRoomPastTheSquare);
}

// Wherever a player stops inside the square that wins, nothing is touched: the barrier, kerb or
// parked car that ends the bay stands clear of the bumper.
TEST(ParkingBayRoom, EveryBayLeavesRoomPastTheWinSquare) {
    for (int n = 1; n <= 40; ++n) {
        auto level = LoadParkingLevel(n);
        ASSERT_TRUE(level) << "level " << n;
        EXPECT_GE(LeastRoomInTheBay(*level), kRoomPastTheSquare) << "level " << n;
    }
}
