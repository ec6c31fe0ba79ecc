/*
 * Rasterises distance functions into a float buffer and turns that into PNG bytes. Fill and
 * FillSoft sample the shape at each pixel centre, turn the distance into a coverage and pass it to
 * Blend, so the order of calls is the painting order. The buffer stays premultiplied until PixelAt
 * divides the alpha out, and EncodePng reads through PixelAt. The free functions supply distances
 * that can be combined before filling.
 */
#include "tools/asset_baker/sprites/sprite_canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace baker {

using engine::Color;
using engine::Vec2;

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width),
      height_(height),
      premultiplied_(static_cast<size_t>(width * height), Color::Clear()) {}

// Does no bounds check, so x and y must lie on the canvas. White at coverage 0.5 over opaque black
// gives 0.5 grey with alpha 0.5 + 1 * 0.5 = 1.
void SpriteCanvas::Blend(int x, int y, Color color, float coverage) {
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Color& dst = premultiplied_[static_cast<size_t>(y * width_ + x)];
    dst = Color{color.r * a, color.g * a, color.b * a, a} + dst * (1.0f - a);
}

void SpriteCanvas::Fill(const DistanceFn& shape, Color color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape(Vec2{x + 0.5f, y + 0.5f});
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void SpriteCanvas::FillSoft(const DistanceFn& shape, Color color, float inner, float outer) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape(Vec2{x + 0.5f, y + 0.5f});
            // Needs inner < outer, as equal values divide by zero. With 12 and 30, a distance of
            // 25.5 gives t = 0.25, which the smoothstep below eases to about 0.16.
            const float t = std::clamp((outer - d) / (outer - inner), 0.0f, 1.0f);
            Blend(x, y, color, t * t * (3.0f - 2.0f * t));
        }
    }
}

Color SpriteCanvas::PixelAt(int x, int y) const {
    const Color c = premultiplied_[static_cast<size_t>(y * width_ + x)];
    if (c.a <= 0.0f) return Color::Clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

std::vector<std::uint8_t> SpriteCanvas::EncodePng() const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(premultiplied_.size() * 4);
    auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = PixelAt(x, y);
            rgba.insert(rgba.end(), {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
        }
    }
    std::vector<std::uint8_t> png;
    auto sink = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    stbi_write_png_to_func(sink, &png, width_, height_, 4, rgba.data(), width_ * 4);
    return png;
}

float CircleDistance(Vec2 p, Vec2 centre, float radius) {
    return (p - centre).Magnitude() - radius;
}

float CapsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // Position of the nearest point along the segment, clamped to its ends. The 1e-6 floor turns a
    // segment of zero length into a circle instead of dividing by zero.
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return (pa - ba * h).Magnitude() - radius;
}

float RoundedBoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius) {
    const Vec2 q{std::fabs(p.x - centre.x) - halfSize.x + cornerRadius,
                 std::fabs(p.y - centre.y) - halfSize.y + cornerRadius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& points) {
    float best = 1e30f;
    bool isInside = false;
    // j trails i and starts at the last point, which closes the polygon. With no points the loop
    // never runs and the result is 1e30, far outside.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[j];
        const Vec2 b = points[i];
        best = std::min(best, CapsuleDistance(p, a, b, 0.0f));
        // Even-odd test against a ray towards +x. Comparing with > at both ends counts a shared
        // corner once and skips horizontal edges, so a.y - b.y is never zero here.
        if (((b.y > p.y) != (a.y > p.y)) && (p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)) {
            isInside = !isInside;
        }
    }
    return isInside ? -best : best;
}

float ArcDistance(Vec2 p, Vec2 centre, float radius, float halfWidth, float from, float to) {
    const Vec2 d = p - centre;
    constexpr float kTwoPi = 6.28318530718f;
    // Brought into [from, from + 2 pi) so one comparison with `to` decides. For an arc from -1.2
    // to 3.6, an angle of -2.0 becomes 4.28 and falls in the gap, where the nearer end cap counts.
    float angle = std::atan2(d.y, d.x);
    while (angle < from) angle += kTwoPi;
    while (angle >= from + kTwoPi) angle -= kTwoPi;
    if (angle <= to) return std::fabs(d.Magnitude() - radius) - halfWidth;
    const Vec2 start = centre + Vec2{std::cos(from), std::sin(from)} * radius;
    const Vec2 end = centre + Vec2{std::cos(to), std::sin(to)} * radius;
    return std::min((p - start).Magnitude(), (p - end).Magnitude()) - halfWidth;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outerRadius, float innerRadius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -1.5707963f + i * 0.6283185f;
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * r);
    }
    return points;
}

}  // namespace baker
