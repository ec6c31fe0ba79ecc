#pragma once
// Steps a scene at a fixed frame time, with no window: tests, bots and benchmarks.

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace engine {

class FrameDriver {
  public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    explicit FrameDriver(Scene& scene, float step = kDefaultStep) : scene_(scene), step_(step) {}

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) scene_.Step(step_);
    }
    // Runs whole frames until at least `seconds` of game time have passed. Stops with a
    // warning if a frame passes no game time (time scale 0): it would never get there.
    void RunSeconds(float seconds) {
        float end = scene_.Clock().time + seconds - step_ * 0.001f;
        while (scene_.Clock().time < end) {
            float before = scene_.Clock().time;
            scene_.Step(step_);
            if (!(scene_.Clock().time > before)) {
                Log::Warning("FrameDriver: RunSeconds stopped early, game time is not advancing.");
                return;
            }
        }
    }
    float Step() const { return step_; }

  private:
    Scene& scene_;
    float step_;
};

}  // namespace engine
