#pragma once
// EndUi: the end-of-level screen. The game manager hands it the result and then
// activates it; it shows the matching text and button and, after a win, grows the
// earned stars in one by one. Laying the star copies out side by side is left to
// the star's parent (a horizontal layout group in the scene).

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/click_subscription.h"

namespace game {

class EndUi : public engine::Component {
    FACESLING_COMPONENT(EndUi)

  public:
    static constexpr float kStarGrowSeconds = 0.5f;
    static constexpr float kStarIntervalSeconds = 0.4f;  // between one star's start and the next

    engine::Ref<engine::Text> successText;    // shown on success; may be missing
    engine::Ref<engine::Text> failText;       // shown on failure; may be missing
    engine::Ref<engine::Button> nextButton;   // shown on success; may be missing
    engine::Ref<engine::Button> retryButton;  // shown on failure; may be missing
    // The first star and the template of the others; its scene scale is the full size.
    engine::Ref<engine::Image> star;
    bool success = true;  // the result last set

    void SetResult(bool success);
    bool HasResult() const { return _hasResult; }
    bool IsSuccess() const { return success; }

    void NextButton_OnClicked();
    void RetryButton_OnClicked();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void BeforeFirstFrame() override;
    void OnDisabled() override;

  private:
    void SwitchResultText(bool success);
    void SwitchButton(bool success);
    void SetStars();

    bool _hasResult = false;
    ClickSubscription _nextClick;
    ClickSubscription _retryClick;
};

}  // namespace game
