#pragma once
// HSVMaterialChange: eases a material's hue / saturation / value shift ("_Hue",
// "_Sat", "_Val") to a goal in half a second. It writes the shared material, so
// every object drawn with it changes together; models loaded from files of their own
// (the two eyes) have materials of their own and are listed as further targets. How
// the shader applies the shift is the renderer's business.

#include <memory>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class HSVMaterialChange final : public engine::Component {
    FACESLING_COMPONENT(HSVMaterialChange)

  public:
    static constexpr float kChangeSeconds = 0.5f;

    // Whose shared material is shifted; set in the scene or template.
    engine::Ref<engine::Renderer> targetRenderer;
    // Renderers whose shared materials take the same shift in step; empty ones are skipped.
    std::vector<engine::Ref<engine::Renderer>> moreTargetRenderers;

    // Sets a new goal (hue, saturation, value) and starts easing toward it.
    void StartChangeColor(float hue, float sat, float val);

    bool IsChanging() const { return _changeColor; }
    engine::Vec3 CurrentHsv() const { return _currentColHsv; }
    engine::Vec3 GoalHsv() const { return _goalColHsv; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void InitChangeColor();
    void ChangeColor();
    bool CheckEndChangeColor() const;
    void EndChangeColor() { _changeColor = false; }
    void WriteParams();

    std::shared_ptr<engine::Material> _mat;
    std::vector<std::shared_ptr<engine::Material>> _moreMats;  // each once, none is _mat
    bool _changeColor = false;
    engine::Vec3 _currentColHsv{0.0f, 1.0f, 1.0f};
    engine::Vec3 _goalColHsv{0.0f, 1.0f, 1.0f};
    engine::Vec3 _changeColVel{};  // per second, each channel
};

}  // namespace game
