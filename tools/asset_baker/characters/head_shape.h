#pragma once
// HeadShape: the head's surface as a radius for every direction from its centre, so the
// head, its hair, the face-surface collider and the part layout all agree on where the
// skin is. Meshing it is left to the head builder.

#include "engine/math/vec3.h"
#include "tools/asset_baker/characters/character_style.h"

namespace baker {

class HeadShape {
  public:
    explicit HeadShape(const CharacterStyle& style) : style_(style) {}

    // Distance from the centre to the skin along a unit direction.
    float RadiusAlong(engine::Vec3 direction) const;
    engine::Vec3 SurfacePoint(engine::Vec3 direction) const;
    // Outward unit normal of the skin at the point along a direction.
    engine::Vec3 NormalAlong(engine::Vec3 direction) const;

    // Unit direction for a face spot: yaw toward +x, pitch up, 0/0 = straight at -z.
    static engine::Vec3 SpotDirection(float yawDegrees, float pitchDegrees);

  private:
    CharacterStyle style_;
};

}  // namespace baker
