#pragma once
// Per-frame records shared by the SceneRenderer's files: what gets drawn, and the
// camera it is seen through.

#include <vector>

#include "engine/gfx/scene_renderer.h"
#include "engine/math/mat4.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"

namespace engine {

class SpriteRenderer;

// The sprite's quad in its object's space, in the order the quad batch takes; false when
// it has no sprite.
bool SpriteCorners(const SpriteRenderer& sprite, Vec3 corners[4]);

// Clears the bound framebuffer inside the scissor box as a camera's clear asks.
void ClearFor(CameraClear clear, const Color& background);

struct SceneRenderer::DrawItem {
    Renderer* renderer = nullptr;
    Material* material = nullptr;
    std::shared_ptr<Mesh> mesh;  // meshes only
    Vec3 center;                 // world-space sort point
    Vec3 boundsMin, boundsMax;   // world-space box of a mesh
    float viewDepth = 0.0f;      // along the camera's forward
    int order = 0;               // scene order, keeps sorting stable
};

struct SceneRenderer::FrameLists {
    std::vector<DrawItem> world;  // renderers outside any canvas
    // Canvas contents in hierarchy order: exactly one of the three is set.
    struct UiEntry {
        const Image* image = nullptr;
        const Text* text = nullptr;
        DrawItem item;
        int layer = 0;
    };
    std::vector<UiEntry> ui;
    // World boxes for fitting the shadow map: casters, and casters with receivers.
    Vec3 casterMin{1e30f, 1e30f, 1e30f};
    Vec3 casterMax{-1e30f, -1e30f, -1e30f};
    Vec3 boundsMin{1e30f, 1e30f, 1e30f};
    Vec3 boundsMax{-1e30f, -1e30f, -1e30f};
    bool hasCasters = false;
};

// Where this frame's 3D scene goes when it is drawn below full size.
struct SceneRenderer::ScaledPass {
    RenderTarget* target = nullptr;  // null: everything draws at full size
    unsigned finalFramebuffer = 0;   // what the caller bound
    float scale = 1.0f;
    int width = 0, height = 0;  // of the final framebuffer
    bool isPending = false;     // drawn into the target, not yet stretched
    bool isStretched = false;   // later cameras draw at full size, over it
    // The full-size pixels the scaled cameras cover (x0, y0, x1, y1); the rest of the
    // final framebuffer is left as it was.
    int covered[4] = {0, 0, 0, 0};
};

// Canvas models drawn one after another whose screen boxes touch, and nothing else
// drawn with depth or between them over their box: what one kept picture may show.
struct SceneRenderer::PictureGroup {
    size_t first = 0, last = 0;  // in FrameLists::ui, inclusive
    PictureBox box;              // the pixels the models may cover
    PictureBox viewport;         // the camera's, as drawn
    const void* id = nullptr;    // the first model's renderer, never dereferenced
    int models = 0;
};

struct SceneRenderer::CameraView {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 position;
    Vec3 forward;
    Vec3 right;
    Vec3 up;
    float pixelWidth = 1.0f;  // of the camera's viewport
    float pixelHeight = 1.0f;
    int cullingMask = -1;
};

}  // namespace engine
