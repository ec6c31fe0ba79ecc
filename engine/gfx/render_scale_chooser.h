#pragma once
// RenderScaleChooser: picks the share of the framebuffer (per side) the 3D scene is
// drawn at, from the measured draw times of recent frames, so a slow GL still holds
// its frame budget. Pure arithmetic: timing the frames and drawing at the scale are
// the renderer's job.

#include <array>

namespace engine {

struct RenderScaleChooserDesc {
    float budgetMs = 1000.0f / 60.0f;  // the frame time to hold
    float minScale = 0.5f;
    float maxScale = 1.0f;
    int framesPerDecision = 12;  // the median of this many frames decides
    // Lower when the median passes this share of the budget; raise when the next step up
    // is predicted (cost by area) to stay under the other. The gap keeps it from flickering.
    float lowerAbove = 0.9f;
    float raiseBelow = 0.7f;
};

class RenderScaleChooser {
  public:
    explicit RenderScaleChooser(RenderScaleChooserDesc desc = {});

    // Records one drawn frame's time (ms); returns the scale to draw the next one at.
    float AddFrame(float drawMs);
    float Scale() const { return scale_; }
    float LastMedianMs() const { return lastMedianMs_; }  // what the last decision saw

    // The steps a scale moves between, largest first (within min..max).
    static constexpr std::array<float, 5> kSteps{1.0f, 0.875f, 0.75f, 0.625f, 0.5f};

  private:
    void Decide(float medianMs);

    RenderScaleChooserDesc desc_;
    float scale_;
    std::array<float, 64> frames_{};  // ms, the frames since the last decision
    int frameCount_ = 0;
    float lastMedianMs_ = 0.0f;
};

}  // namespace engine
