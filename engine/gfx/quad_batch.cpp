/*
 * Gathers quads as plain floats, then sends them to GL as one draw. Add appends six vertices
 * without touching GL; Flush makes the vertex array and buffer on first use, uploads, draws and
 * empties the list, so the quads of one flush share whatever shader and textures are bound at that
 * moment.
 */
#include "engine/gfx/quad_batch.h"

#include "engine/gfx/gl.h"

namespace engine {

namespace {
// 3 position + 3 local + 2 texture + 4 colour; PushVertex and the sizes in Flush must both add up
// to it.
constexpr int kFloatsPerVertex = 12;
}

QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void QuadBatch::PushVertex(Vec3 p, Vec2 local, Vec2 uv, Color c) {
    vertices_.insert(vertices_.end(),
                     {p.x, p.y, p.z, local.x, local.y, 0.0f, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void QuadBatch::Add(const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, Color color) {
    const Vec2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    // Two triangles sharing the diagonal from bottom-left to top-right.
    for (int i : {0, 1, 2, 0, 2, 3}) PushVertex(corners[i], locals[i], uvs[i], color);
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &buffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (unsigned slot = 0; slot < 4; ++slot) {
            glEnableVertexAttribArray(slot);
            // The pointer captures the buffer bound now, so later flushes only refill that buffer.
            glVertexAttribPointer(slot, sizes[slot], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[slot]);
        }
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace engine
