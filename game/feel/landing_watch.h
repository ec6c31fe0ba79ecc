#pragma once
// LandingWatch: calls its handler once for each part at the moment it is fixed on the
// face, for the components that answer a landing (effects, vibration). It follows
// every part the controller has registered, including parts that register later;
// what a landing means is left to the handler.

#include <cstddef>
#include <functional>

#include "engine/scene/component.h"
#include "game/face/face_parts.h"

namespace game {

class LandingWatch {
  public:
    using Handler = std::function<void(FaceParts& part)>;

    // Call from the owner's BeforeFirstFrame and EveryFrame: subscribes to the parts not yet
    // followed. The subscriptions end with `owner`.
    void Follow(const engine::Component& owner, const Handler& handler);

  private:
    size_t _followed = 0;  // parts of the controller's list already subscribed to
};

}  // namespace game
