#include "game/face/parts_attach.h"

#include <limits>

#include "game/face/transform_direction.h"

namespace game {

void PartsAttach::SetAndAttachFace(engine::Collider* faceCollider) {
    face = faceCollider;
    AttachCloneToFace();
}

void PartsAttach::AttachCloneToFace() {
    engine::Collider* collider = face.Get();
    if (!collider) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    engine::Vec3 d = collider->GetTransform().Position() - p;
    engine::Ray ray(p - d * 10.0f, d);
    engine::RaycastHit hit;
    if (!collider->Raycast(ray, hit, std::numeric_limits<float>::max())) return;
    t.SetPosition(hit.point);
    // Level and into the surface; a vertical normal has no level direction, so the
    // clone keeps the facing it had.
    SetForward(t, {-hit.normal.x, 0.0f, -hit.normal.z});
}

}  // namespace game
