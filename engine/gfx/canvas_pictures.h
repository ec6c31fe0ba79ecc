#pragma once
// CanvasPictures: still 3D models of a canvas kept as pictures between frames. Each
// group of models is drawn into one target laid over the framebuffer from its corner, at
// the very pixels it covers on screen, so that later frames can copy those pixels instead of
// drawing the models again while the group's key stays the same. Which models form a group, and
// what its key holds, is the renderer's to say; this keeps the target and which boxes of it hold a
// good picture.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/render_target.h"

namespace engine {

// Framebuffer pixels, from the bottom left.
struct PictureBox {
    int x = 0, y = 0, w = 0, h = 0;

    bool Overlaps(const PictureBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool operator==(const PictureBox&) const = default;
};

class CanvasPictures {
  public:
    // What a group's models do this frame.
    enum class Step {
        Draw,         // drawn as usual: new, just changed, or no target
        DrawPicture,  // drawn into its picture (still since the last frame), then shown
        Show,         // its picture is good: shown instead of drawing the models
    };

    // The step for group `id` over `box`, whose pixels depend on `key`. A group whose key
    // has just changed is drawn as usual, as it may be moving; one that keeps its key for
    // a second frame gets a picture.
    Step Decide(const void* id, std::uint64_t key, PictureBox box);
    // Binds the target, made for a framebuffer of `width` x `height` (pixels) and reaching
    // over `id`'s box, with that box cleared to nothing and scissored; pictures that
    // overlap it are forgotten.
    // False (logged) when the target cannot be made: groups then draw as usual.
    bool BeginPicture(const void* id, int width, int height);
    // The picture that BeginPicture started is drawn and may be shown.
    void EndPicture(const void* id);

    // The pictures' colour, a texture over the framebuffer from its corner (0 when none).
    unsigned Texture() const { return target_ ? target_->ColorTexture() : 0; }
    int Width() const { return target_ ? target_->Width() : 0; }
    int Height() const { return target_ ? target_->Height() : 0; }

    // Forgets the groups not asked about since the last call, and the target once no
    // group is left.
    void Prune();

  private:
    struct Entry {
        std::uint64_t key = 0;
        PictureBox box;
        bool isReady = false;  // the target holds this group's picture
        bool isSeen = true;    // asked about since the last Prune
    };

    std::unordered_map<const void*, Entry> entries_;
    std::unique_ptr<RenderTarget> target_;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;  // the target was made for, pixels
    bool hasFailed_ = false;  // the target could not be made: not tried again
};

}  // namespace engine
