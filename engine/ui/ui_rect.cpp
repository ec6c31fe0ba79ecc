/*
 * Turns anchors, pivot, offset and size into a rectangle and a local position. Sizes are computed
 * on request, up through the parents, while positions are written down the tree by Refresh after
 * each setter. placedAt_ remembers the x and y last written, so a difference from the transform's
 * position counts as a move made by others. Such a move is either absorbed into the offset or
 * discarded when a new offset is given.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void UiRect::OnCreated() {
    Refresh();
}

// --- placement ---------------------------------------------------------------

void UiRect::SetAnchorMin(Vec2 v) {
    AbsorbExternalShift();
    anchorMin_ = v;
    Refresh();
}

void UiRect::SetAnchorMax(Vec2 v) {
    AbsorbExternalShift();
    anchorMax_ = v;
    Refresh();
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    AbsorbExternalShift();
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void UiRect::SetPivot(Vec2 v) {
    AbsorbExternalShift();
    pivot_ = v;
    Refresh();
}

void UiRect::SetAnchorOffset(Vec2 v) {
    DiscardExternalShift();  // an explicit position replaces any move made meanwhile
    anchorOffset_ = v;
    Refresh();
}

void UiRect::SetSizeBeyondAnchors(Vec2 v) {
    AbsorbExternalShift();
    sizeBeyondAnchors_ = v;
    Refresh();
}

void UiRect::SetSize(Vec2 size) {
    // With a parent 400 wide and x anchors 0 and 0.5 the span is 200, so asking for width 250
    // stores 50 beyond the anchors.
    Vec2 span = Size() - sizeBeyondAnchors_;  // the part the anchors give
    SetSizeBeyondAnchors(size - span);
}

void UiRect::SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchorOffset,
                          Vec2 sizeBeyondAnchors) {
    DiscardExternalShift();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchorOffset_ = anchorOffset;
    sizeBeyondAnchors_ = sizeBeyondAnchors;
    Refresh();
}

// --- results -----------------------------------------------------------------

UiRect* UiRect::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<UiRect>() : nullptr;
}

Rect UiRect::GetRect() const {
    Vec2 size = sizeBeyondAnchors_;
    if (const UiRect* parent = ParentRect()) {
        // Recurses up to the first object whose parent has no UiRect; there sizeBeyondAnchors_
        // alone is the size.
        Vec2 parentSize = parent->GetRect().Size();
        size.x += (anchorMax_.x - anchorMin_.x) * parentSize.x;
        size.y += (anchorMax_.y - anchorMin_.y) * parentSize.y;
    }
    // The pivot is the local origin: width 200 with pivot x 0.25 runs from -50 to 150.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void UiRect::GetWorldCorners(Vec3 out[4]) const {
    Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.ToWorld({r.x, r.y, 0.0f});
    out[1] = t.ToWorld({r.x, r.YMax(), 0.0f});
    out[2] = t.ToWorld({r.XMax(), r.YMax(), 0.0f});
    out[3] = t.ToWorld({r.XMax(), r.y, 0.0f});
}

Rect UiRect::GetWorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // The transform may rotate the rectangle, so any corner can hold an extreme.
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Goes down through direct children with a UiRect; a child without one ends the descent on its
// branch, just as ParentRect looks no further than the immediate parent.
void UiRect::Refresh() {
    ApplyLocalPosition();
    SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i)
        if (auto* child = owner.Child(i).GetComponent<UiRect>()) child->Refresh();
}

bool UiRect::ContainsScreenPoint(Vec2 screenPoint, const Camera* cam) const {
    // Without a camera the screen is the world: pixels straight along +z.
    Ray ray = cam ? cam->RayThroughScreen(screenPoint)
                  : Ray(Vec3{screenPoint.x, screenPoint.y, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    const Transform& t = GetTransform();
    Vec3 normal = t.Forward();
    float facing = Vec3::Dot(ray.direction, normal);
    // Also keeps the division below away from zero.
    if (std::fabs(facing) < 1e-6f) return false;  // seen edge-on
    float distance = Vec3::Dot(t.Position() - ray.origin, normal) / facing;
    // Orthographic views (and the plain screen) hit the plane wherever it lies along
    // the line; a perspective camera sees only what is in front of it.
    bool isLine = !cam || cam->IsOrthographic();
    if (!isLine && distance < 0.0f) return false;
    // The hit point lies in the rectangle's plane, so its local x and y are enough for the test,
    // whatever the rotation or scale.
    Vec3 local = t.ToLocal(ray.GetPoint(distance));
    return GetRect().Contains({local.x, local.y});
}

void UiRect::Reflect(FieldVisitor& v) {
    AbsorbExternalShift();  // copies and dumps see where the object really is
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchorOffset", anchorOffset_);
    v.Field("sizeBeyondAnchors", sizeBeyondAnchors_);
}

// --- private -----------------------------------------------------------------

Vec2 UiRect::ExternalShift() const {
    // Before the first placement there is no written position to compare with.
    if (!hasPlaced_) return {};
    Vec3 p = GetTransform().LocalPosition();
    return {p.x - placedAt_.x, p.y - placedAt_.y};
}

void UiRect::AbsorbExternalShift() {
    // Add first, then move the baseline; the other way round the shift would read as zero and the
    // move would be lost.
    anchorOffset_ += ExternalShift();
    DiscardExternalShift();
}

// Makes the current position the new baseline. Without it, a rectangle placed at x 100 and moved
// to 130 would have those 30 units added to a newly set offset by the next Refresh.
void UiRect::DiscardExternalShift() {
    if (!hasPlaced_) return;
    Vec3 p = GetTransform().LocalPosition();
    placedAt_ = {p.x, p.y};
}

void UiRect::ApplyLocalPosition() {
    const UiRect* parent = ParentRect();
    if (!parent) return;  // the top of a UI tree is placed by its canvas or its transform
    AbsorbExternalShift();
    Rect pr = parent->GetRect();
    // The reference point lies between the anchors at the pivot's fraction. For a parent from x
    // -200 with width 400, anchors 0 and 0.5 and pivot 0.5, it is -200 + 0.25 * 400 = -100; an
    // offset of 30 then gives local x -70.
    Vec2 reference{pr.x + (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * pr.width,
                   pr.y + (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * pr.height};
    Transform& t = GetTransform();
    Vec3 p = t.LocalPosition();
    placedAt_ = reference + anchorOffset_;
    hasPlaced_ = true;
    // Only x and y belong to the placement; z stays as others set it.
    t.SetLocalPosition({placedAt_.x, placedAt_.y, p.z});
}

}  // namespace engine
