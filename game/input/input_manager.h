#pragma once
// InputManager: the scene's touch dispatcher. Each frame it reads the touches and
// raises one- and two-finger began/moved/ended events with screen points in pixels
// (origin bottom-left, z = 0). What a touch means is left to the listeners.

#include <limits>

#include "engine/event/event.h"
#include "engine/math/vec3.h"
#include "game/core/singleton_component.h"

namespace game {

class InputManager : public SingletonComponent<InputManager> {
    FACESLING_COMPONENT(InputManager)

  public:
    using InputEvent = engine::Event<engine::Vec3>;
    using InputsEvent = engine::Event<engine::Vec3, engine::Vec3>;

    // Listeners bound to a component (Add(component, fn)) stop once it is destroyed.
    InputEvent onTouchBegan;
    InputEvent onTouchMoved;
    InputEvent onTouchEnded;
    InputsEvent onTouchesBegan;  // first and second finger
    InputsEvent onTouchesMoved;  // first and second finger
    InputEvent onTouchesEnded;   // the first finger's point

    void SetEnable() { _isEnable = true; }
    void SetDisable() { _isEnable = false; }
    bool IsEnable() const { return _isEnable; }
    bool IsTouched() const { return _isTouched; }

    // Filter, then raise; public so scripted input can drive them directly.
    void OnTouchBegan(engine::Vec3 position);
    void OnTouchMoved(engine::Vec3 position);
    void OnTouchEnded(engine::Vec3 position);
    void OnTouchesBegan(engine::Vec3 pos1, engine::Vec3 pos2);
    void OnTouchesMoved(engine::Vec3 pos1, engine::Vec3 pos2);
    void OnTouchesEnded(engine::Vec3 position);

  protected:
    void EveryFrame() override;

  private:
    void DealTouchForDevice();

    static constexpr float kMaxFloat = std::numeric_limits<float>::max();
    // The marker for "no point"; equal only to itself.
    engine::Vec3 _nullPosition{kMaxFloat, kMaxFloat, kMaxFloat};
    engine::Vec3 _lastPosition = _nullPosition;        // first finger, last reported
    engine::Vec3 _secondLastPosition = _nullPosition;  // second finger, last reported
    bool _isEnable = true;
    bool _isTouched = false;
};

}  // namespace game
