#pragma once
// SpriteCanvas: an RGBA picture drawn from signed-distance shapes, anti-aliased by the
// distance, composited front over back, and encoded as PNG. Which shapes make which
// sprite is SpriteSet's business.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace baker {

// Signed distance in pixels from a point (pixel units, y down) to a shape; < 0 inside.
using DistanceFn = std::function<float(engine::Vec2 p)>;

class SpriteCanvas {
  public:
    SpriteCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints colour over everything inside the shape; edges blend over one pixel.
    void Fill(const DistanceFn& shape, engine::Color color);
    // Paints with an alpha that fades from full at distance `inner` to none at `outer`.
    void FillSoft(const DistanceFn& shape, engine::Color color, float inner, float outer);
    // Straight-alpha pixel (tests and previews).
    engine::Color PixelAt(int x, int y) const;

    std::vector<std::uint8_t> EncodePng() const;

  private:
    void Blend(int x, int y, engine::Color color, float coverage);

    int width_;
    int height_;
    std::vector<engine::Color> premultiplied_;
};

// Shapes (all distances in pixels).
float CircleDistance(engine::Vec2 p, engine::Vec2 centre, float radius);
float CapsuleDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float radius);
float RoundedBoxDistance(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 halfSize,
                         float cornerRadius);
// A closed polygon, either winding.
float PolygonDistance(engine::Vec2 p, const std::vector<engine::Vec2>& points);
// A ring segment from angle `from` to `to` (radians, counter-clockwise on screen, y down
// means the angles run clockwise as seen), with round ends.
float ArcDistance(engine::Vec2 p, engine::Vec2 centre, float radius, float halfWidth, float from,
                  float to);
// Points of a five-pointed star, first point straight up.
std::vector<engine::Vec2> StarPoints(engine::Vec2 centre, float outerRadius, float innerRadius);

}  // namespace baker
