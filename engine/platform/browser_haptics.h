#pragma once
// BrowserHaptics: vibration through the browser's navigator.vibrate, where the browser
// offers it (most phone browsers); elsewhere every request is a quiet no.

#include "engine/input/haptics.h"

namespace engine {

class BrowserHaptics final : public Haptics {
  public:
    bool Vibrate(int milliseconds) override;
};

}  // namespace engine
