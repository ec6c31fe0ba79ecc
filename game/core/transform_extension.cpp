/*
 * Each one-axis setter reads the full vector, swaps one component and writes the vector back
 * through the transform's own setter. The position setters work in world space, the others in
 * local space.
 */
#include "game/core/transform_extension.h"

namespace game {

using engine::Transform;
using engine::Vec3;

void SetPositionX(Transform& t, float x) {
    Vec3 p = t.Position();
    t.SetPosition({x, p.y, p.z});
}
void SetPositionY(Transform& t, float y) {
    Vec3 p = t.Position();
    t.SetPosition({p.x, y, p.z});
}
void SetPositionZ(Transform& t, float z) {
    Vec3 p = t.Position();
    t.SetPosition({p.x, p.y, z});
}

void SetLocalPosX(Transform& t, float x) {
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({x, p.y, p.z});
}
void SetLocalPosY(Transform& t, float y) {
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, y, p.z});
}
void SetLocalPosZ(Transform& t, float z) {
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y, z});
}

// The scale is replaced, not multiplied: (2, 2, 2) with an x of 3 becomes (3, 2, 2).
void SetLocalScaleX(Transform& t, float x) {
    Vec3 s = t.LocalScale();
    t.SetLocalScale({x, s.y, s.z});
}
void SetLocalScaleY(Transform& t, float y) {
    Vec3 s = t.LocalScale();
    t.SetLocalScale({s.x, y, s.z});
}
void SetLocalScaleZ(Transform& t, float z) {
    Vec3 s = t.LocalScale();
    t.SetLocalScale({s.x, s.y, z});
}

// The angle is absolute, not a turn added to the present one: angles read as (10, 20, 30) with an
// x of 90 are written as (90, 20, 30).
void SetLocalEulerAngleX(Transform& t, float x) {
    Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({x, e.y, e.z});
}
void SetLocalEulerAngleY(Transform& t, float y) {
    Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, y, e.z});
}
void SetLocalEulerAngleZ(Transform& t, float z) {
    Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, z});
}

// Only local values are copied, so two transforms under different parents can still end up in
// different world poses.
void CopyLocallyFrom(Transform& t, const Transform& from) {
    t.SetLocalPosition(from.LocalPosition());
    t.SetLocalScale(from.LocalScale());
    t.SetLocalRotation(from.LocalRotation());
}

}  // namespace game
