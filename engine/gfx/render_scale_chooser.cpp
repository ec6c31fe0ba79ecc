#include "engine/gfx/render_scale_chooser.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderScaleChooser::RenderScaleChooser(RenderScaleChooserDesc desc) : desc_(desc) {
    desc_.minScale = std::clamp(desc_.minScale, kSteps.back(), kSteps.front());
    desc_.maxScale = std::clamp(desc_.maxScale, desc_.minScale, kSteps.front());
    desc_.framesPerDecision =
        std::clamp(desc_.framesPerDecision, 1, static_cast<int>(frames_.size()));
    scale_ = desc_.maxScale;
}

float RenderScaleChooser::AddFrame(float drawMs) {
    if (!std::isfinite(drawMs) || drawMs < 0.0f) return scale_;
    frames_[frameCount_++] = drawMs;
    if (frameCount_ < desc_.framesPerDecision) return scale_;
    // The median, so one frame that compiled a shader or uploaded a texture moves nothing.
    auto mid = frames_.begin() + frameCount_ / 2;
    std::nth_element(frames_.begin(), mid, frames_.begin() + frameCount_);
    frameCount_ = 0;
    lastMedianMs_ = *mid;
    Decide(*mid);
    return scale_;
}

void RenderScaleChooser::Decide(float medianMs) {
    const float budget = desc_.budgetMs;
    if (medianMs > budget * desc_.lowerAbove) {
        // Straight to the step whose area is predicted to land inside the band, at least
        // one step down: a frame at twice the budget does not wait for four windows of
        // slow frames to get there.
        float inBand = budget * (desc_.lowerAbove + desc_.raiseBelow) * 0.5f;
        float wanted = scale_ * std::sqrt(inBand / medianMs);
        float next = scale_;
        for (float step : kSteps) {
            if (step >= scale_) continue;
            next = step;
            if (step <= wanted) break;
        }
        scale_ = std::max(next, desc_.minScale);
        return;
    }
    // One step up at a time, and only when that step's larger area still fits.
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
        float step = *it;
        if (step <= scale_) continue;
        if (step > desc_.maxScale) return;
        float predicted = medianMs * (step / scale_) * (step / scale_);
        if (predicted < budget * desc_.raiseBelow) scale_ = step;
        return;
    }
}

}  // namespace engine
