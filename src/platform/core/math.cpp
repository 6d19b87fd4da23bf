/*
 * Turns degree angles into quaternions and back, and wraps angles. The two Euler functions are
 * inverses built on one rotation order, so a change to either must be matched in the other. Repeat
 * keeps both the Euler results and DeltaAngle in range.
 */
#include "platform/core/math.h"

#include <cmath>

namespace vd {

Quat AngleAxisDegrees(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat EulerDegrees(const Vec3& d) {
    return AngleAxisDegrees(d.y, {0, 1, 0}) * AngleAxisDegrees(d.x, {1, 0, 0}) *
           AngleAxisDegrees(d.z, {0, 0, 1});
}

float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // Rounding can lift a tiny negative t to exactly length, which must read as 0.
    return r >= length ? 0.0f : r;
}

Vec3 ToEulerDegrees(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz, read off the rotation matrix.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row]
    float r12 = m[2][1];  // row 1, col 2
    float sx = -r12;
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the heading.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Repeat(glm::degrees(x), 360.0f), Repeat(glm::degrees(y), 360.0f),
            Repeat(glm::degrees(z), 360.0f)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
    Vec3 r = glm::cross(up, f);
    // With the default up, a vertical forward gives no cross product, so the X axis stands in for
    // up.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.0f);
    // From 10 to 350 wraps to 340, then becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace vd
