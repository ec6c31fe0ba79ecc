/*
 * Runs the game's callbacks for one frame in a fixed order and compares scene fingerprints to
 * decide whether the port has to draw.
 */
#include "engine/platform/frame_loop.h"

#include "engine/gfx/frame_fingerprint.h"

namespace engine {

bool FrameLoop::RunFrame(const FrameInput& input, float seconds) {
    if (callbacks_.input) callbacks_.input(input);
    if (callbacks_.frame) callbacks_.frame(seconds);
    ++framesRun_;
    if (callbacks_.afterFrame) callbacks_.afterFrame();
    return !IsDone();
}

bool FrameLoop::ShouldDraw(Scene& scene, int framebufferWidth, int framebufferHeight,
                           bool isForced) {
    const std::uint64_t fingerprint = FrameFingerprint(scene, framebufferWidth, framebufferHeight);
    if (hasPicture_ && !isForced && fingerprint == drawnFingerprint_) {
        ++framesSkipped_;
        return false;
    }
    // Recorded before the port draws, so after true it must draw: otherwise later identical frames
    // are skipped.
    hasPicture_ = true;
    drawnFingerprint_ = fingerprint;
    ++framesDrawn_;
    return true;
}

}  // namespace engine
