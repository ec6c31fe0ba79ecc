#pragma once
// ClickSubscription: one component's listener on one button's click, taken in
// OnEnabled and dropped in OnDisabled. It keeps the button it listens to, so the
// listener leaves that button even when the field that named it has changed since.
// Which button, and what a click does, stay the component's.

#include <functional>

#include "engine/event/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"

namespace game {

class ClickSubscription {
  public:
    // Calls `onClick` on each click of `button` while `owner` lives; a null button
    // subscribes to nothing. A listener already held is dropped first.
    void Subscribe(engine::Button* button, const engine::Object& owner,
                   std::function<void()> onClick);
    void Unsubscribe();
    bool IsSubscribed() const { return _listener.IsValid(); }

  private:
    engine::Ref<engine::Button> _button;
    engine::ListenerId _listener{};
};

}  // namespace game
