#pragma once
// Exact point and sphere tests on collision shapes, for the queries Bullet does not answer
// the way ours are defined.
#include <LinearMath/btTransform.h>

class btCollisionShape;
class btConcaveShape;

// The point of a convex shape nearest to p, p itself inside. Shapes that are not box,
// sphere, capsule or convex hull answer with their bounds.
btVector3 ClosestPointOnConvex(const btCollisionShape& shape, const btTransform& world, const btVector3& p);
// Strictly inside, by more than a tenth of a millimetre.
bool ConvexContains(const btCollisionShape& shape, const btTransform& world, const btVector3& p);
btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);
bool ConcaveTouchesSphere(const btConcaveShape& shape, const btTransform& world, const btVector3& center, float radius);
