#pragma once
// PartsAttach: keeps an aiming clone on the face surface. After every frame's updates
// it casts a ray from far outside, through the clone, towards the face's centre and
// puts the clone where the ray meets the surface, facing into it.

#include "engine/math/mat4.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class PartsAttach : public engine::Component {
    FACESLING_COMPONENT(PartsAttach)

  public:
    engine::Ref<engine::Collider> face;

    void SetAndAttachFace(engine::Collider* faceCollider);

  protected:
    void AfterEveryFrame() override { AttachCloneToFace(); }

  private:
    void AttachCloneToFace();
    void PlaceOn(engine::Vec3 point, engine::Vec3 normal);

    // The last cast: from where, against which face at which place, and what it met. The
    // same cast again meets the same point, so a still clone on a still face casts once.
    struct LastCast {
        const engine::Collider* face = nullptr;
        engine::Vec3 from;
        engine::Mat4 faceToWorld;
        engine::Vec3 point, normal;
    };
    LastCast last_;
};

}  // namespace game
