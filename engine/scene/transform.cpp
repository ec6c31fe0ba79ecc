/*
 * Converts between an object's local pose and its world pose by way of the parent chain, which is
 * read from the owning SceneObject. Setters store local values and mark the subtree stale; the
 * world matrix and rotation are worked out on the next read that needs them, refreshing stale
 * ancestors first. SetParent moves the owner in the tree and can then recompute the local pose so
 * that the object stays put.
 */
#include "engine/scene/transform.h"

#include "engine/log/assert.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

size_t Transform::ChildCount() const {
    return owner_->children_.size();
}

Transform& Transform::Child(size_t i) const {
    FACESLING_ASSERT(i < owner_->children_.size(), "Transform::Child: index past ChildCount()");
    return owner_->children_[i]->transform_;
}

void Transform::MarkSubtreeStale() {
    isWorldStale_ = true;
    isInverseStale_ = true;
    for (auto& child : owner_->children_)
        if (!child->transform_.isWorldStale_) child->transform_.MarkSubtreeStale();
}

void Transform::MarkMoved() {
    isWorldStale_ = false;  // so that the whole subtree is marked, whatever it held
    MarkSubtreeStale();
}

void Transform::UpdateWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    localToWorld_ = p ? p->LocalToWorld() * local : local;
    rotation_ = p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
    isWorldStale_ = false;
}

Mat4 Transform::LocalToWorld() const {
    if (isWorldStale_) UpdateWorld();
    return localToWorld_;
}

Mat4 Transform::WorldToLocal() const {
    // The inverse has its own flag because UpdateWorld refreshes the matrix without it.
    // LocalToWorld also clears the world flag here, so a later MarkWorldStale is not cut short and
    // reaches this inverse.
    if (isInverseStale_) {
        worldToLocal_ = LocalToWorld().Inverse();
        isInverseStale_ = false;
    }
    return worldToLocal_;
}

Vec3 Transform::Position() const {
    // Needs only the parent's matrix, so reading the position does not force this object's own
    // matrix to be rebuilt.
    const Transform* p = Parent();
    return p ? p->ToWorld(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    localPosition_ = p ? p->ToLocal(world) : world;
    MarkWorldStale();
}

Quat Transform::Rotation() const {
    if (isWorldStale_) UpdateWorld();
    return rotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    localRotation_ = (p ? Quat::Inverse(p->Rotation()) * world : world).Normalized();
    MarkWorldStale();
}

Vec3 Transform::WorldScale() const {
    const Transform* p = Parent();
    return p ? Vec3::Scale(p->WorldScale(), localScale_) : localScale_;
}

void Transform::RotateAroundWorldAxis(Vec3 axis, float degrees) {
    SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation stays. The limit
    // applies to the squared length, which makes it a distance of about 1e-6.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::Facing(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    SceneObject& me = *owner_;
    SceneObject* newParent = parent ? &parent->Owner() : nullptr;
    if (newParent == me.parent_) return;
    for (SceneObject* a = newParent; a; a = a->parent_)
        if (a == &me) return;  // refusing to parent an object under its own descendant
    // Read before the move, since these follow the parent chain and would use the new parent
    // afterwards.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = WorldScale();

    Scene* scene = me.scene_;
    if (scene) {
        scene->Reparent(me, newParent);
        if (me.parent_ != newParent) return;  // refused (logged by the scene)
    } else {
        // Templates: move ownership by hand. A template's root is owned by whoever
        // built it, so a child cannot be made a root here.
        if (!me.parent_ || !newParent) {
            Log::Warning("SetParent of template object \"" + me.Name() +
                         "\" refused: only a template's children move between parents.");
            return;
        }
        std::unique_ptr<SceneObject> held;
        if (me.parent_) {
            auto& siblings = me.parent_->children_;
            for (auto it = siblings.begin(); it != siblings.end(); ++it)
                if (it->get() == &me) {
                    held = std::move(*it);
                    siblings.erase(it);
                    break;
                }
        }
        if (!held) return;
        me.parent_ = newParent;
        newParent->children_.push_back(std::move(held));
        MarkMoved();
    }
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = Parent() ? Parent()->WorldScale() : Vec3::One();
        // Undoes the new parent's scale per axis: world scale 6 under a parent of scale 4 gives
        // local 1.5. An axis where the parent's scale is zero keeps the world value, which avoids
        // dividing by zero.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        MarkWorldStale();
    }
}

}  // namespace engine
