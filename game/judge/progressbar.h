#pragma once
// Progressbar: moves a UI slider toward the score's share (rising 1.0 and falling 1.5
// units a second) and lights up to one star per star ratio, one every 0.35 s, putting
// them out again when the share falls. The slider, the bar's container and the
// template star come from the scene.

#include <array>

#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/data/consts.h"

namespace game {

class Progressbar final : public engine::Component {
    FACESLING_COMPONENT(Progressbar)

  public:
    static constexpr float PROGRESSBAR_SPEED = 1.0f;  // slider units per second, rising
    static constexpr float kFallSpeedFactor = -1.5f;
    static constexpr float kStarStepSeconds = 0.35f;
    static constexpr float kStarShowSeconds = 0.5f;
    static constexpr float kStarHideSeconds = 0.4f;
    static constexpr int kStarCount = static_cast<int>(Consts::STARS_SCORE_RATIO.size());

    // The template star; it stands in the bar's container, whose rectangle spans the bar.
    engine::Ref<engine::Image> star;

    // Sets the target share (0..1); the stars react at once, the slider over time.
    void SetValue(float value);

    float TargetValue() const { return _value; }
    bool IsAnimated() const { return _isAnimated; }
    int LitStarCount() const { return _starIndex; }
    // Star i (ratio i), or null before the stars are laid out.
    engine::Image* StarAt(int index) const;

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void UpdateValue();
    void InitStars();
    void CheckAddStar();
    void CheckRemoveStar();
    void ShowStar(int index);
    void HideStar(int index);

    engine::Ref<engine::Slider> _slider;
    float _value = 0.0f;
    bool _isAnimated = false;
    float _velocity = 0.0f;  // slider units per second
    std::array<engine::Ref<engine::Image>, kStarCount> _stars;
    // Each star's laid-out scale: a star shown again pops up to this, not to the
    // shrunk scale a hide left behind.
    std::array<engine::Vec3, kStarCount> _starFullScales{};
    int _starIndex = 0;  // stars 0 .. _starIndex - 1 are lit
};

}  // namespace game
