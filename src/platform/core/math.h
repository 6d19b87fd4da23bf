#pragma once
// The game's coordinate frame: +Y up, +Z forward, +X right. Angles the game reads and writes
// are degrees; euler angles apply Z, then X, then Y (roll, pitch, heading).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);  // each angle in [0, 360)
Quat AngleAxisDegrees(float degrees, const Vec3& axis);
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float DeltaAngle(float fromDegrees, float toDegrees);  // shortest signed difference
float Repeat(float t, float length);
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace vd
