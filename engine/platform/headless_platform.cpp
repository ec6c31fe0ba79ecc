/*
 * Calls the frame callbacks back to back, without sleeping, until the game is done or the frame
 * limit is reached.
 */
#include "engine/platform/headless_platform.h"

#include "engine/platform/frame_loop.h"

namespace engine {

ExitCode HeadlessPlatform::Run(Scene&, FrameCallbacks callbacks) {
    const float step = desc_.fixedStep > 0.0f ? desc_.fixedStep : 1.0f / 60.0f;
    const FrameInput input{{desc_.width, desc_.height}, nullptr};
    FrameLoop loop(std::move(callbacks));
    bool isRunning = !loop.IsDone();
    // A negative maxFrames means no limit; 0 runs no frame.
    while (isRunning && (desc_.maxFrames < 0 || framesRun_ < desc_.maxFrames)) {
        isRunning = loop.RunFrame(input, step);
        ++framesRun_;
    }
    return ExitCode::Ok;
}

}  // namespace engine
