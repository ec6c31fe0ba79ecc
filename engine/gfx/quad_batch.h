#pragma once
// QuadBatch: quads built on the CPU each frame (sprites, UI shapes, glyphs, particles)
// streamed to one vertex buffer. Vertex layout: position, local shape coordinates (in
// the normal slot), texture coordinates, colour.

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

class QuadBatch {
  public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in order bottom-left, top-left, top-right, bottom-right; `uvMin`/`uvMax`
    // map to bottom-left/top-right; local coordinates run 0..1 across the quad.
    void Add(const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, Color color);
    bool IsEmpty() const { return vertices_.empty(); }
    void Clear() { vertices_.clear(); }
    // Uploads and draws every quad added since the last Clear, then clears.
    void Flush();

  private:
    void PushVertex(Vec3 p, Vec2 local, Vec2 uv, Color c);

    std::vector<float> vertices_;
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
};

}  // namespace engine
