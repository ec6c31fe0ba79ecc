#pragma once
// HelpUi: the tutorial hand. A finger presses, drags 400 units down with a pointer,
// lets go and returns, over and over, until the first touch of play hides the whole
// tutorial. The images and their start positions are scene data.

#include <functional>

#include "engine/event/event.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "game/input/input_manager.h"

namespace game {

class HelpUi : public engine::Component {
    FACESLING_COMPONENT(HelpUi)

  public:
    static constexpr float HELP_FINGER_SCALE_RATE = 1.05f;
    static constexpr float HELP_FINGER_SCALE_TIME = 0.15f;      // seconds per pulse half
    static constexpr float HELP_FINGER_MOVE_DISTANCE = 400.0f;  // local units, downwards
    static constexpr float HELP_FINGER_MOVE_TIME = 0.5f;        // seconds
    static constexpr float HELP_FINGER_DELAY_TIME = 0.15f;      // seconds
    static constexpr float kPointerReturnShare = 0.75f;         // of the move time

    engine::Ref<engine::Image> finger;   // the hand
    engine::Ref<engine::Image> pointer;  // the marker that follows the drag

    // Puts both images at their start and starts the loop.
    void ShowAnimation();
    void Input_OnTouchBegan(engine::Vec3 position);

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void BeforeFirstFrame() override;
    void OnDisabled() override;

  private:
    void StoreFingerPosition();
    void StorePointerDefaultPositionAndScale();
    void StartFingerHold();
    void DragFingerDown();
    void EndFingerHold();
    void MoveFingerDefaultPosition();
    void ShowPointer();
    void MovePointerDown();
    void MovePointerDefaultPosition();
    void HidePointer();
    // Wraps a step so that a callback outliving this component does nothing.
    std::function<void()> Guarded(void (HelpUi::*step)());

    float _fingerDefaultPositionY = 0.0f;
    float _pointerDefaultPositionY = 0.0f;
    engine::Vec3 _pointerDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Ref<InputManager> _input;  // where the touch listener was added
    engine::ListenerId _touchListener{};
};

}  // namespace game
