#pragma once
// SlingshotController: the scene's one facade over the aiming visuals (orbit dots,
// pull arrow, aim marker). The face parts drive it; any of the three may be absent
// from the scene and is then skipped.

#include <span>

#include "engine/math/vec3.h"
#include "engine/scene/ref.h"
#include "game/aim/shoot_aim.h"
#include "game/aim/shoot_arrow.h"
#include "game/aim/shoot_orbit.h"
#include "game/core/singleton_component.h"

namespace game {

class SlingshotController final : public SingletonComponent<SlingshotController> {
    FACESLING_COMPONENT(SlingshotController)

  public:
    engine::Ref<ShootOrbit> orbit;
    engine::Ref<ShootArrow> arrow;
    engine::Ref<ShootAim> aim;

    // Shows all three visuals, resets the arrow's pose and restarts the pulse.
    void StartAim();
    // Hides all three and stops the pulse at the marker's placed scale.
    void EndAim();
    void ResetColor();
    void SetCorrectColor();
    void SetIncorrectColor();
    void SetOrbitPoints(std::span<const engine::Vec3> positions);
    void ExpandAndRotateArrow(float scaleY, float angleZ, float angleX);
    void SetAimPosition(engine::Vec3 position);

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
};

}  // namespace game
