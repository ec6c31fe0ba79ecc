#pragma once
// Transform: an object's place relative to its parent (position, rotation, scale),
// with world-space views computed from the parent chain. The world matrix, its
// inverse and the world rotation are kept until this object or an ancestor moves or
// is reparented: the same numbers as computing them afresh, without the repeats.

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }
    Transform* Parent() const;
    size_t ChildCount() const;
    Transform& Child(size_t i) const;
    // Moves this object under `parent` (null: to the scene's roots). With
    // `keepWorldPose` the world position and rotation stay where they are.
    void SetParent(Transform* parent, bool keepWorldPose = true);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        MarkWorldStale();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkWorldStale();
    }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::Euler(e);
        MarkWorldStale();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 WorldScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 ToWorld(Vec3 local) const { return LocalToWorld().ApplyToPoint(local); }
    Vec3 ToLocal(Vec3 world) const { return WorldToLocal().ApplyToPoint(world); }
    Vec3 DirectionToWorld(Vec3 d) const { return Rotation() * d; }
    Vec3 DirectionToLocal(Vec3 d) const { return Quat::Inverse(Rotation()) * d; }

    // Turns by `degrees` about a world-space axis through the object's position.
    void RotateAroundWorldAxis(Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    // Copies local position, rotation and scale from another transform.
    void CopyLocalPose(const Transform& o) {
        localPosition_ = o.localPosition_;
        localRotation_ = o.localRotation_;
        localScale_ = o.localScale_;
        MarkWorldStale();
    }

  private:
    friend class Scene;        // reparents objects
    friend class SceneObject;  // adopts children

    void MarkWorldStale() {
        if (!isWorldStale_) MarkSubtreeStale();
    }
    // This object and every descendant; a stale object's descendants are all stale
    // already, since a world pose is only worked out after its parent's.
    void MarkSubtreeStale();
    // After a change of parent: whatever this object's cache held.
    void MarkMoved();
    void UpdateWorld() const;

    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Runtime cache of the world pose:
    mutable Mat4 localToWorld_{};
    mutable Mat4 worldToLocal_{};
    mutable Quat rotation_{};
    mutable bool isWorldStale_ = true;
    mutable bool isInverseStale_ = true;
};

}  // namespace engine
