#pragma once
// PartsAttach: keeps an aiming clone on the face surface. After every frame's updates
// it casts a ray from far outside, through the clone, towards the face's centre and
// puts the clone where the ray meets the surface, facing into it.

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
    void LateUpdate() override { AttachCloneToFace(); }

  private:
    void AttachCloneToFace();
};

}  // namespace game
