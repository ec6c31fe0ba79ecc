/*
 * Each one-axis setter reads the whole vector, replaces one component through a pointer to member
 * and writes the whole vector back. Setting x to 9 on a position of (1, 2, 3) therefore writes (9,
 * 2, 3). The copy functions carry over a full local pose instead, and copying an object builds on
 * copying the pose.
 */
#include "game/core/transform_extension.h"

namespace game {

using engine::Transform;
using engine::Vec3;

namespace {

// `v` with one component (&Vec3::x, y or z) set to `value`.
Vec3 With(Vec3 v, float Vec3::*component, float value) {
    // `v` is a by-value copy, so the transform changes only when the caller sets the result.
    v.*component = value;
    return v;
}

}  // namespace

void SetPositionX(Transform& t, float x) {
    t.SetPosition(With(t.Position(), &Vec3::x, x));
}
void SetPositionY(Transform& t, float y) {
    t.SetPosition(With(t.Position(), &Vec3::y, y));
}
void SetPositionZ(Transform& t, float z) {
    t.SetPosition(With(t.Position(), &Vec3::z, z));
}

void SetLocalPosX(Transform& t, float x) {
    t.SetLocalPosition(With(t.LocalPosition(), &Vec3::x, x));
}
void SetLocalPosY(Transform& t, float y) {
    t.SetLocalPosition(With(t.LocalPosition(), &Vec3::y, y));
}
void SetLocalPosZ(Transform& t, float z) {
    t.SetLocalPosition(With(t.LocalPosition(), &Vec3::z, z));
}

void SetLocalScaleX(Transform& t, float x) {
    t.SetLocalScale(With(t.LocalScale(), &Vec3::x, x));
}
void SetLocalScaleY(Transform& t, float y) {
    t.SetLocalScale(With(t.LocalScale(), &Vec3::y, y));
}
void SetLocalScaleZ(Transform& t, float z) {
    t.SetLocalScale(With(t.LocalScale(), &Vec3::z, z));
}

void SetLocalEulerAngleX(Transform& t, float x) {
    t.SetLocalEulerAngles(With(t.LocalEulerAngles(), &Vec3::x, x));
}
void SetLocalEulerAngleY(Transform& t, float y) {
    t.SetLocalEulerAngles(With(t.LocalEulerAngles(), &Vec3::y, y));
}
void SetLocalEulerAngleZ(Transform& t, float z) {
    t.SetLocalEulerAngles(With(t.LocalEulerAngles(), &Vec3::z, z));
}

void CopyLocallyFrom(Transform& t, const Transform& from) {
    t.SetLocalPosition(from.LocalPosition());
    t.SetLocalScale(from.LocalScale());
    t.SetLocalRotation(from.LocalRotation());
}

engine::SceneObject& CopyBeside(engine::Scene& scene, engine::SceneObject& original) {
    engine::SceneObject& copy = scene.Instantiate(original, original.Parent());
    // Both objects have the same parent, so equal local values put the copy exactly on the
    // original until something moves one of them.
    CopyLocallyFrom(copy.GetTransform(), original.GetTransform());
    return copy;
}

}  // namespace game
