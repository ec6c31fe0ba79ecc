/*
 * Sets up an orthographic camera so that one world unit covers one screen pixel, with the origin
 * at the bottom left.
 */
#include "engine/ui/canvas_camera.h"

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {

bool CanvasCamera::Apply() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        // Apply runs several times a frame, so the warning is limited to one.
        if (!hasWarnedNoCamera_)
            Log::Warning("CanvasCamera: no Camera on '" + Owner().Name() + "'");
        hasWarnedNoCamera_ = true;
        return false;
    }
    const ScreenSize screen = camera->Screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    camera->projection = CameraProjection::Orthographic;
    // The size is half the view height: 1080 x 1920 gives 960, and centring at (540, 960) shows y
    // from 0 to 1920.
    camera->orthographicSize = h * 0.5f;
    GetTransform().SetPosition({w * 0.5f, h * 0.5f, -distance});
    return true;
}

void CanvasCamera::Reflect(FieldVisitor& v) {
    v.Field("distance", distance);
}

}  // namespace engine
