#pragma once
// HSVMaterialChange: eases a material's hue / saturation / value shift ("_Hue",
// "_Sat", "_Val") to a goal in half a second. It writes the shared material, so
// every object drawn with it changes together; how the shader applies it is the
// renderer's business.

#include <memory>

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

    // Sets a new goal (hue, saturation, value) and starts easing toward it.
    void StartChangeColor(float hue, float sat, float val);

    bool IsChanging() const { return _changeColor; }
    engine::Vec3 CurrentHsv() const { return _currentColHsv; }
    engine::Vec3 GoalHsv() const { return _goalColHsv; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void InitChangeColor();
    void ChangeColor();
    bool CheckEndChangeColor() const;
    void EndChangeColor() { _changeColor = false; }
    void WriteParams();

    std::shared_ptr<engine::Material> _mat;
    bool _changeColor = false;
    engine::Vec3 _currentColHsv{0.0f, 1.0f, 1.0f};
    engine::Vec3 _goalColHsv{0.0f, 1.0f, 1.0f};
    engine::Vec3 _changeColVel{};  // per second, each channel
};

}  // namespace game
