#pragma once
// TileMaterialMove: scrolls the main texture of its object's own material at a
// constant speed, keeping the offset within [0, 1]. The texture itself comes from
// the scene.

#include <memory>

#include "engine/math/vec2.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace game {

class TileMaterialMove final : public engine::Component {
    FACESLING_COMPONENT(TileMaterialMove)

  public:
    engine::Vec2 OffsetVelocity() const { return _offsetVelocity; }
    void SetOffsetVelocity(engine::Vec2 v) { _offsetVelocity = v; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    std::shared_ptr<engine::Material> _mat;    // the renderer's own copy
    engine::Vec2 _offsetVelocity{0.5f, 0.0f};  // texture units per second
};

}  // namespace game
