#pragma once
// SphereCollider: a sphere given in the object's local space (centre, radius). The
// world radius is the radius times the largest axis of the object's world scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
    FACESLING_COMPONENT(SphereCollider)

  public:
    Vec3 center{};
    float radius = 0.5f;

    Vec3 WorldCenter() const;
    float WorldRadius() const;

    void Reflect(FieldVisitor& v) override;

  protected:
    bool RaycastShape(const Ray& ray, RaycastHit& hit) const override;
};

}  // namespace engine
