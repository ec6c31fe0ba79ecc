#pragma once
// HeadlessPlatform: frames with no window, no GPU and no sound device, at a fixed step
// (1/60 s unless told otherwise), as fast as the machine runs them: tests, bots,
// replays and benchmarks. The screen is the description's size.

#include "engine/platform/platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(PlatformDesc desc = {}) : desc_(std::move(desc)) {}

    ExitCode Open() override { return ExitCode::Ok; }
    // Null: a headless run is silent on purpose, whatever the description asks.
    std::unique_ptr<AudioBackend> TakeSound(const GameClock*) override { return nullptr; }
    // Runs until done or maxFrames; with neither it would never end, so a caller
    // without a `done` sets maxFrames.
    ExitCode Run(Scene& scene, FrameCallbacks callbacks) override;
    void Close() override {}
    long long FramesRun() const override { return framesRun_; }

  private:
    PlatformDesc desc_;
    long long framesRun_ = 0;
};

}  // namespace engine
