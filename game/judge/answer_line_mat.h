#pragma once
// AnswerLineMat: gives one answer line its own material copy, so recolouring it
// (green, red, white) leaves the other lines alone, and makes that copy's texture
// scroll. The line's shape and texture come from the scene.

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace game {

class AnswerLineMat final : public engine::Component {
    FACESLING_COMPONENT(AnswerLineMat)

  public:
    void ChangeCorrectColor();
    void ChangeIncorrectColor();
    void ChangeClearColor();

    // This line's own material; null when its object has no renderer.
    const std::shared_ptr<engine::Material>& OwnMaterial() const { return _mat; }

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;
    void OnDestroyed() override;

  private:
    void ChangeColor(engine::Color color);

    std::shared_ptr<engine::Material> _mat;
};

}  // namespace game
