#pragma once
// The scene's game clock: scaled time, frame time (capped at 1/3 s) and frame count.

#include <cstdint>

namespace engine {

struct GameClock {
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float time = 0.0f;               // seconds of scaled game time since the scene began
    float deltaTime = 0.0f;          // seconds of scaled game time this frame
    float unscaledDeltaTime = 0.0f;  // seconds of real time this frame, capped
    float unscaledTime = 0.0f;       // seconds of real time
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;

    // Advances by one frame of `realSeconds`.
    void Advance(float realSeconds) {
        if (!(realSeconds > 0.0f)) realSeconds = 0.0f;  // also rejects NaN
        if (realSeconds > kMaxDeltaTime) realSeconds = kMaxDeltaTime;
        unscaledDeltaTime = realSeconds;
        unscaledTime += realSeconds;
        deltaTime = realSeconds * (timeScale > 0.0f ? timeScale : 0.0f);
        time += deltaTime;
        ++frameCount;
    }
};

}  // namespace engine
