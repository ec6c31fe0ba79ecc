#pragma once
// InitOnceComponent: a component whose one-time set-up (Init) runs at most once,
// whoever asks first. When to ask is left to the derived class.

#include "engine/scene/component.h"

namespace game {

class InitOnceComponent : public engine::Component {
  public:
    // Runs Init unless it has run before.
    void InitIfNeeded();
    bool IsInitialized() const { return _isInitialized; }

  protected:
    // The derived class's one-time set-up; nothing at this level.
    virtual void Init() {}

  private:
    bool _isInitialized = false;
};

}  // namespace game
