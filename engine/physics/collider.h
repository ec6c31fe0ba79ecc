#pragma once
// Collider: a shape on a scene object that rays can be cast against, one collider at
// a time. No rigid bodies, contacts or scene-wide queries: the game asks a given
// collider "where does this ray hit you?".
//
// A ray that starts inside a sphere or a box hits where it leaves the shape; the
// normal there is the outward surface normal. A disabled collider, or one on an
// inactive object, is never hit.

#include <limits>

#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"

namespace engine {

class Collider : public Component {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // True and `hit` filled when the ray meets the shape within `maxDistance` (world
    // units). `hit` is left alone on a miss. A zero direction never hits.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity) const;

  protected:
    // The shape's test on a ray with a unit direction; distance limit applied by the caller.
    virtual bool RaycastShape(const Ray& ray, RaycastHit& hit) const = 0;
};

}  // namespace engine
