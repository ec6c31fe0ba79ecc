/*
 * Holds a button together with the listener id it returned, so both are set and cleared as a pair.
 */
#include "game/core/click_subscription.h"

#include <utility>

namespace game {

void ClickSubscription::Subscribe(engine::Button* button, const engine::Object& owner,
                                  std::function<void()> onClick) {
    // Comes before the null check, so a null button still ends the old subscription.
    Unsubscribe();
    if (!button) return;
    _button = button;
    _listener = button->onClick.Add(owner, std::move(onClick));
}

void ClickSubscription::Unsubscribe() {
    if (engine::Button* button = _button.Get()) button->onClick.Remove(_listener);
    _button = nullptr;
    _listener = {};
}

}  // namespace game
