#pragma once
// SlingshotController: the scene's one facade over the aiming visuals (orbit dots,
// pull arrow, aim marker). The face parts drive it; any of the three may be absent
// from the scene and is then skipped.

#include <optional>
#include <span>

#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_rect.h"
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
    // The shot's arc stays below this UI bar's lower edge as `worldCamera` sees it.
    // All optional: without them the arc is not limited.
    engine::Ref<engine::UiRect> ceilingBar;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> worldCamera;
    float ceilingMargin = 0.2f;  // world units kept clear below the bar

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
    // The plane through the world camera and the bar's lower edge, its normal pointing
    // up out of the play area; empty without the bar or the cameras.
    struct Ceiling {
        engine::Vec3 point, normal;
        float margin;
    };
    std::optional<Ceiling> ArcCeiling() const;

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
};

}  // namespace game
