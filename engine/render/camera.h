#pragma once
// Camera: how the scene is seen: perspective or orthographic projection, what it
// clears, which render layers it draws, its order among cameras and its place on
// screen; and the maths between screen pixels and the world. The camera looks along
// its transform's +z (left-handed view, y up). Screen pixels have their origin at the
// bottom-left, y up; the screen size is the scene's (Touches().Screen()).

#include <vector>

#include "engine/input/touch_input.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/ray.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/pixel_rect.h"
#include "engine/render/render_layers.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraProjection { Perspective, Orthographic };
enum class CameraClear { Color, DepthOnly, Nothing };

class Camera : public Component {
    FACESLING_COMPONENT(Camera)

  public:
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view height, world units (orthographic)
    float nearClip = 0.3f;          // world units along +z
    float farClip = 1000.0f;
    CameraClear clear = CameraClear::Color;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = kAllLayers;  // bit i set: layer i is drawn
    float depth = 0.0f;            // lower depth draws first
    Vec2 viewportPosition{0, 0};   // normalised 0..1, bottom-left of the screen
    Vec2 viewportSize{1, 1};       // normalised 0..1

    bool IsOrthographic() const { return projection == CameraProjection::Orthographic; }
    bool DrawsLayer(int layer) const { return (cullingMask & LayerMaskOf(layer)) != 0; }

    // --- place on screen ---------------------------------------------------------
    // The scene's screen size, or the default size for a camera outside a scene.
    ScreenSize Screen() const;
    PixelRect PixelRectOn(ScreenSize screen) const;
    PixelRect GetPixelRect() const { return PixelRectOn(Screen()); }
    // Width over height of the pixel rect (1 for an empty rect).
    float Aspect() const;

    // --- matrices ----------------------------------------------------------------
    // World to view: the camera's position and rotation only (scale ignored).
    Mat4 ViewMatrix() const;
    // Clip planes that cannot work (near <= 0 for perspective, far <= near) are
    // nudged to the nearest usable values.
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // --- screen <-> world --------------------------------------------------------
    // x, y in screen pixels; z = distance in front of the camera along its forward.
    // A perspective camera sees points behind it mirrored, with a negative z.
    Vec3 ToScreen(Vec3 world) const;
    Vec3 FromScreen(Vec3 screen) const;
    // Viewport points: x, y normalised across the camera's pixel rect; z as above.
    Vec3 ToViewport(Vec3 world) const;
    Vec3 FromViewport(Vec3 viewport) const;
    // The ray from the near plane through a screen point (perspective: from the
    // camera outwards; orthographic: parallel to the forward axis).
    Ray RayThroughScreen(Vec2 screen) const;

    // Enabled cameras on active objects, lowest depth first (ties keep scene order).
    static std::vector<Camera*> AllByDepth(const Scene& scene);

    void Reflect(FieldVisitor& v) override;

  private:
    Vec3 ScreenToViewport(Vec3 screen) const;
};

}  // namespace engine
