#pragma once
// FramePictures: the game asks for a picture of the frame being drawn, to keep: a file
// in the player's pictures folder (desktop), the browser's share sheet or a download.
// The port reads the pixels once the frame is drawn and hands them to where it keeps
// pictures; the game reads the outcome afterwards. Drawing nothing (headless), a port
// offers no such service.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/render_target.h"

namespace engine {

struct PictureOutcome {
    enum class State { None, Waiting, Saved, Shared, Downloaded, Failed };
    State state = State::None;
    std::string place;       // Saved: the file's path; Shared, Downloaded: its name
    std::string shownPlace;  // the same, short enough for a screen (~ for the home folder)
    std::string error;       // Failed: what failed and where

    bool IsDone() const { return state != State::None && state != State::Waiting; }
};

class FramePictures {
  public:
    virtual ~FramePictures() = default;
    // Keeps the next frame drawn as `name` (a plain file name ending in .png). False
    // while an earlier picture waits for its frame.
    virtual bool Request(const std::string& name) = 0;
    // The last request's; None before any.
    virtual const PictureOutcome& Outcome() const = 0;
};

// What a port uses: it asks IsWaiting() before drawing (a wait forces a draw) and
// Deliver()s the pixels once the frame is drawn; `keep` decides where they go.
class FramePictureQueue final : public FramePictures {
  public:
    using Keep = std::function<PictureOutcome(const std::string& name, const PixelImage& image)>;

    explicit FramePictureQueue(Keep keep) : keep_(std::move(keep)) {}

    bool Request(const std::string& name) override;
    const PictureOutcome& Outcome() const override { return outcome_; }
    bool IsWaiting() const { return outcome_.state == PictureOutcome::State::Waiting; }
    // The drawn frame (rows bottom to top, as read back), made opaque before it is kept.
    void Deliver(PixelImage image);

  private:
    Keep keep_;
    std::string name_;
    PictureOutcome outcome_;
};

// True for a name that cannot leave its folder: no separator, not hidden, ends .png.
bool IsPlainPictureName(const std::string& name);

// A Failed outcome saying what failed and where.
PictureOutcome PictureFailure(std::string error);
// Where every port's keep starts: the picture as PNG bytes; empty, with `failure` the
// outcome that says so, when it cannot be made one.
std::vector<std::uint8_t> EncodePicture(const PixelImage& image, PictureOutcome& failure);

}  // namespace engine
