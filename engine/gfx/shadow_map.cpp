/*
 * Owns one square depth texture and the framebuffer that draws into it, and works out the light's
 * view-projection. Ensure has to succeed before BeginCasters, which binds what Ensure made.
 * FitLight is static and touches no GL state, so its matrix depends on the two boxes and the
 * direction alone. Creation and deletion, including the destructor, need a current GL context.
 */
#include "engine/gfx/shadow_map.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/gl.h"
#include "engine/log/log.h"

namespace engine {

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Ensure(int size) {
    // A matching size keeps the existing objects; any other size deletes both and builds them
    // again.
    if (framebuffer_ && size_ == size) return true;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, sampling returns the result of the depth test, 1 where the reference
    // depth is at most the stored one. GLSL ES targets also need it for linear filtering of a
    // depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadow map: the depth framebuffer is incomplete; shadows are off");
        // Zeroing the names and the size makes the next call try again, and keeps the destructor
        // from deleting them twice.
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        framebuffer_ = depth_ = 0;
        size_ = 0;
        return false;
    }
    return true;
}

void ShadowMap::BeginCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Mat4 ShadowMap::FitLight(Vec3 direction, Vec3 casterMin, Vec3 casterMax, Vec3 sceneMin,
                         Vec3 sceneMax) {
    Vec3 forward = direction.Normalized();
    if (forward.SqrMagnitude() < 0.5f) forward = Vec3::Forward();
    Vec3 center = (casterMin + casterMax) * 0.5f;
    // Half the box's diagonal is the radius of a sphere around it, so the box fits whichever way
    // the light points. A 2 x 2 x 1 box has diagonal 3 and radius 1.5. The floor keeps a
    // point-sized box from giving a projection of zero width.
    float radius = std::max((casterMax - casterMin).Magnitude() * 0.5f, 0.01f);
    // A view basis looking along the light (left-handed: x right, y up, z forward).
    Vec3 up = std::fabs(forward.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Vec3 right = Vec3::Cross(up, forward).Normalized();
    up = Vec3::Cross(forward, right);
    // Depth range: every corner of the scene box, seen from the casters' centre.
    float nearest = -radius, farthest = radius;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick max or min per axis: i = 5 takes max x, min y and max z.
        Vec3 corner{i & 1 ? sceneMax.x : sceneMin.x, i & 2 ? sceneMax.y : sceneMin.y,
                    i & 4 ? sceneMax.z : sceneMin.z};
        float along = Vec3::Dot(corner - center, forward);
        nearest = std::min(nearest, along);
        farthest = std::max(farthest, along);
    }
    // The eye sits 0.1 before the nearest depth, and the range ends 0.1 past the farthest. With
    // nearest -2 and farthest 3 the depth is 5.2, and the contents lie from 0.1 to 5.1.
    Vec3 eye = center + forward * (nearest - 0.1f);
    Mat4 view;
    view.At(0, 0) = right.x;
    view.At(0, 1) = right.y;
    view.At(0, 2) = right.z;
    view.At(1, 0) = up.x;
    view.At(1, 1) = up.y;
    view.At(1, 2) = up.z;
    view.At(2, 0) = forward.x;
    view.At(2, 1) = forward.y;
    view.At(2, 2) = forward.z;
    // The rows above hold the view axes; this column moves the eye to the origin.
    view.At(0, 3) = -Vec3::Dot(right, eye);
    view.At(1, 3) = -Vec3::Dot(up, eye);
    view.At(2, 3) = -Vec3::Dot(forward, eye);
    float depth = farthest - nearest + 0.2f;
    return Mat4::Ortho(-radius, radius, -radius, radius, 0.0f, depth) * view;
}

}  // namespace engine
