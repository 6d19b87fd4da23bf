#pragma once
// Conversions between the game's math types and Bullet's, for the physics sources only.
#include <btBulletDynamicsCommon.h>

#include "platform/core/math.h"

namespace vd {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Bullet object user indices: what the user pointer holds.
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;

}  // namespace vd
