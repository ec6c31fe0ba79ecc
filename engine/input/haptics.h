#pragma once
// Haptics: short vibrations of the device, for platforms that have them. The game
// asks for a pulse; whether the device can is the backend's business. The null
// backend (desktop, headless) does nothing, and so does a browser without vibration.

namespace engine {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // Vibrates for `milliseconds`; false when this platform or browser cannot.
    virtual bool Vibrate(int milliseconds) = 0;
};

class NullHaptics final : public Haptics {
  public:
    bool Vibrate(int) override { return false; }
};

}  // namespace engine
