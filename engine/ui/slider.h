#pragma once
// Slider: a value in 0..1 shown by a fill rectangle whose right anchor follows it.
// Data only; dragging is left to the game, drawing to the renderer.

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider final : public Component {
    FACESLING_COMPONENT(Slider)

  public:
    Ref<UiRect> fillRect;  // stretched from the left to `value` of its parent

    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to 0..1 (NaN is refused with a warning); raises onValueChanged on change.
    void SetValue(float v);
    // Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v);

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnCreated() override;

  private:
    bool Store(float v);
    void UpdateFill();

    float value_ = 0.0f;
};

}  // namespace engine
