#pragma once
// ShootOrbit: the row of dots along the predicted flight. The scene's `segment` is
// the first dot and the template of the others; all dots share one private material
// so a colour change is a single write. The positions come from the trajectory.

#include <array>
#include <memory>
#include <span>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/data/consts.h"

namespace game {

class ShootOrbit final : public engine::Component {
    FACESLING_COMPONENT(ShootOrbit)

  public:
    engine::Ref<engine::SceneObject> segment;  // the first dot; its parent holds the orbit

    // Moves the dots; anything but exactly ORBIT_POINTS_NUM positions is refused.
    void SetOrbit(std::span<const engine::Vec3> positions);
    void ShowOrbit();
    void HideOrbit();
    void ResetColor();
    void SetCorrectColor();
    void SetIncorrectColor();

    // Dot i in orbit order, or null before the dots exist.
    engine::SceneObject* PointObject(int index) const;

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void OnDestroyed() override;

  private:
    void InitPointObjects();
    void SetPointsPosition(std::span<const engine::Vec3> positions);
    void SetPointsVisible(bool isVisible);
    void SetPointsColor(engine::Color color);

    engine::Ref<engine::SceneObject> _orbitContainer;
    std::array<engine::Ref<engine::SceneObject>, Consts::ORBIT_POINTS_NUM> _pointObjects;
    std::shared_ptr<engine::Material> _mat;  // shared by every dot
};

}  // namespace game
