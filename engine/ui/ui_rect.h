#pragma once
// UiRect: a UI object's rectangle, placed by anchors (fractions of the parent
// rectangle), a pivot, an anchored position and a size relative to the anchors. It
// writes the object's local position; drawing the rectangle is left to the renderer.
// Moving the transform directly (tweens, game code) moves the anchored position too,
// so a later re-placement keeps the move.

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Camera;

class UiRect final : public Component {
    FACESLING_COMPONENT(UiRect)

  public:
    // --- placement (each setter re-places this object and its UI children) --
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    // Sets both anchors to one point.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    // Pivot offset from the anchors' reference point, in parent units.
    Vec2 AnchorOffset() const { return anchorOffset_ + ExternalShift(); }
    void SetAnchorOffset(Vec2 v);
    // Size minus the anchors' span of the parent; equals the size when anchors meet.
    Vec2 SizeBeyondAnchors() const { return sizeBeyondAnchors_; }
    void SetSizeBeyondAnchors(Vec2 v);
    // Sets the size (keeping anchors) by adjusting sizeBeyondAnchors.
    void SetSize(Vec2 size);
    // Sets every placement value at once (layout groups), re-placing once.
    void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchorOffset, Vec2 sizeBeyondAnchors);

    // --- results ---------------------------------------------------------------
    // The rectangle in this object's local space (pivot at the origin).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Bounding rectangle of the four corners in world space (pixels under a canvas).
    Rect GetWorldRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The parent object's UiRect, or null at the top of a UI tree.
    UiRect* ParentRect() const;

    // Writes the local position of this object and of every UI descendant.
    void Refresh();

    // Whether a screen point lies inside the rectangle as seen through `cam`
    // (orthographic or perspective). A null camera means screen pixels = world units.
    bool ContainsScreenPoint(Vec2 screenPoint, const Camera* cam) const;

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnCreated() override;

  private:
    void ApplyLocalPosition();
    // How far the transform was moved by others since this last placed it.
    Vec2 ExternalShift() const;
    void AbsorbExternalShift();
    void DiscardExternalShift();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorOffset_{};  // parent units
    Vec2 sizeBeyondAnchors_{100.0f, 100.0f};

    // runtime
    bool hasPlaced_ = false;  // the local position below was written by this
    Vec2 placedAt_{};         // local x, y last written
};

}  // namespace engine
