/*
 * Projects the object onto the face collider along the line to the collider's position, then turns
 * it level into the surface. The last successful cast is kept and reused while its inputs stay the
 * same.
 */
#include "game/face/parts_attach.h"

#include <cstring>
#include <limits>

#include "game/face/transform_direction.h"

namespace game {

void PartsAttach::SetAndAttachFace(engine::Collider* faceCollider) {
    face = faceCollider;
    // Forgetting the last cast makes the next line raycast afresh.
    last_.face = nullptr;
    AttachCloneToFace();
}

void PartsAttach::AttachCloneToFace() {
    engine::Collider* collider = face.Get();
    if (!collider) return;
    engine::Vec3 p = GetTransform().Position();
    engine::Mat4 faceToWorld = collider->GetTransform().LocalToWorld();
    // Compares the raw bits with no tolerance, so even the smallest move casts again.
    auto same = [](const float* a, const float* b, size_t n) {
        return std::memcmp(a, b, n * sizeof(float)) == 0;
    };
    if (last_.face == collider && same(&last_.from.x, &p.x, 3) &&
        same(last_.faceToWorld.m, faceToWorld.m, 16)) {
        PlaceOn(last_.point, last_.normal);
        return;
    }
    engine::Vec3 d = collider->GetTransform().Position() - p;
    // Starts ten lengths back: a clone 2 units from the centre casts from 22 units away.
    engine::Ray ray(p - d * 10.0f, d);
    engine::RaycastHit hit;
    if (!collider->Raycast(ray, hit, std::numeric_limits<float>::max())) {
        // A miss leaves the clone where it is and the next frame tries again.
        last_.face = nullptr;
        return;
    }
    last_ = {collider, p, faceToWorld, hit.point, hit.normal};
    PlaceOn(hit.point, hit.normal);
}

void PartsAttach::PlaceOn(engine::Vec3 point, engine::Vec3 normal) {
    engine::Transform& t = GetTransform();
    t.SetPosition(point);
    // Level and into the surface; a vertical normal has no level direction, so the
    // clone keeps the facing it had.
    SetForward(t, {-normal.x, 0.0f, -normal.z});
}

}  // namespace game
