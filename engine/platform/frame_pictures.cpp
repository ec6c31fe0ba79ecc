/*
 * Holds one picture request at a time and turns a drawn frame into its outcome. Request checks the
 * name and sets the outcome to Waiting; Deliver, given the pixels by the port, makes them opaque,
 * passes them to the keep function and stores its result. The outcome doubles as the busy flag, so
 * a new request is taken only once the earlier one has ended.
 */
#include "engine/platform/frame_pictures.h"

#include <string_view>

#include "engine/gfx/png_writer.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// One line for every port, so a player's log says where each picture went.
void LogOutcome(const PictureOutcome& o) {
    switch (o.state) {
        case PictureOutcome::State::Saved:
            Log::Info("Picture saved: " + o.place);
            break;
        case PictureOutcome::State::Shared:
            Log::Info("Picture offered to share: " + o.place);
            break;
        case PictureOutcome::State::Downloaded:
            Log::Info("Picture offered as a download: " + o.place);
            break;
        case PictureOutcome::State::Failed:
            Log::Error("Picture not kept: " + o.error);
            break;
        default:
            break;
    }
}

}  // namespace

PictureOutcome PictureFailure(std::string error) {
    PictureOutcome o;
    o.state = PictureOutcome::State::Failed;
    o.error = std::move(error);
    return o;
}

std::vector<std::uint8_t> EncodePicture(const PixelImage& image, PictureOutcome& failure) {
    std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) failure = PictureFailure("the picture could not be made into a PNG");
    return png;
}

bool IsPlainPictureName(const std::string& name) {
    constexpr std::string_view kSuffix = ".png";
    // A bare ".png" is refused, and the length check keeps the subtraction below from wrapping
    // round on shorter names.
    if (name.size() <= kSuffix.size() || name.front() == '.') return false;
    if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

bool FramePictureQueue::Request(const std::string& name) {
    if (IsWaiting()) return false;
    if (!IsPlainPictureName(name)) {
        outcome_ = PictureFailure("\"" + name + "\" is not a picture file name");
        LogOutcome(outcome_);
        // True means the request was taken, not that it succeeded: a bad name is already Failed in
        // the outcome.
        return true;
    }
    name_ = name;
    outcome_ = {};
    outcome_.state = PictureOutcome::State::Waiting;
    return true;
}

void FramePictureQueue::Deliver(PixelImage image) {
    if (!IsWaiting()) return;
    if (!image.IsValid()) {
        outcome_ = PictureFailure("the frame could not be read back");
    } else if (!keep_) {
        outcome_ = PictureFailure("this platform has nowhere to keep pictures");
    } else {
        // What was drawn with blending leaves alpha below one: a kept picture is opaque.
        for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        outcome_ = keep_(name_, image);
        // Left at Waiting, the queue would go on refusing requests and take another frame, so that
        // result ends as Failed.
        if (outcome_.state == PictureOutcome::State::Waiting) outcome_ = PictureFailure("not kept");
    }
    LogOutcome(outcome_);
}

}  // namespace engine
