#pragma once
// Conversions between our maths and Bullet's. Both use the same component order and the
// same quaternion product, so values pass through unchanged.
#include <LinearMath/btTransform.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
