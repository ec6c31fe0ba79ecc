#pragma once
// BoxCollider: a box given in the object's local space (centre, size), so it turns and
// scales with the object's transform (an oriented box in world space).

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    FACESLING_COMPONENT(BoxCollider)

  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    void Reflect(FieldVisitor& v) override;

  protected:
    bool RaycastShape(const Ray& ray, RaycastHit& hit) const override;
};

}  // namespace engine
