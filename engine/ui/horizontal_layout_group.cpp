/*
 * Arranges child rectangles in a row inside the owner's rectangle. LayoutNow collects the
 * children, measures the row and then places each child; LateUpdate repeats this when the group is
 * dirty or the collected list differs from laidOut_. Changed sizes, spacing or padding are not
 * detected, so they need SetDirty or LayoutNow.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void HorizontalLayoutGroup::OnEnable() {
    LayoutNow();
}

void HorizontalLayoutGroup::LateUpdate() {
    if (dirty_ || ChildrenChanged()) LayoutNow();
}

// --- operations --------------------------------------------------------------

void HorizontalLayoutGroup::LayoutNow() {
    dirty_ = false;
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) {
        Log::Warning(fmt::format("HorizontalLayoutGroup on '{}': no RectTransform to lay out in.",
                                 Owner().Name()));
        return;
    }
    std::vector<RectTransform*>& children = scratch_;
    CollectChildren(children);
    laidOut_.clear();
    // These pointers are only compared by address, never dereferenced, so an entry may outlive its
    // object.
    for (RectTransform* c : children) laidOut_.push_back(&c->Owner());

    Rect area = self->GetRect();
    float left = area.x + paddingLeft;
    float bottom = area.y + paddingBottom;
    float innerWidth = area.width - paddingLeft - paddingRight;
    float innerHeight = area.height - paddingTop - paddingBottom;

    // Three children 100 wide with spacing 10 make a row of 320; in an inner width of 400,
    // centring starts it 40 past the left padding.
    float rowWidth = 0.0f;
    for (RectTransform* c : children) rowWidth += c->Size().x;
    // The size is unsigned, so subtracting 1 from an empty list would wrap around.
    if (!children.empty()) rowWidth += spacing * static_cast<float>(children.size() - 1);

    // Children are anchored at the group's bottom-left corner, keeping their size.
    float x = left + (innerWidth - rowWidth) * HorizontalFraction(childAlignment);
    for (RectTransform* c : children) {
        Vec2 size = c->Size();
        Vec2 pivot = c->Pivot();
        float y = bottom + (innerHeight - size.y) * VerticalFraction(childAlignment);
        // Zero anchors measure from the group's bottom-left corner, so the area's origin is
        // subtracted. With area.x = -200, a first child 100 wide, unpadded, left-aligned and with
        // pivot 0.5, gets x = 50.
        Vec2 pivotAt{x + pivot.x * size.x - area.x, y + pivot.y * size.y - area.y};
        c->SetPlacement({0.0f, 0.0f}, {0.0f, 0.0f}, pivotAt, size);
        x += size.x + spacing;
    }
}

void HorizontalLayoutGroup::Reflect(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Enum("childAlignment", childAlignment, kAlignmentNames);
}

// --- private -----------------------------------------------------------------

void HorizontalLayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    const SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject& child = owner.Child(i);
        // Skipped children, like those without a RectTransform, take up no space or spacing.
        if (!child.ActiveSelf() || !child.IsAlive()) continue;
        if (auto* rect = child.GetComponent<RectTransform>()) out.push_back(rect);
    }
}

bool HorizontalLayoutGroup::ChildrenChanged() const {
    CollectChildren(scratch_);
    if (scratch_.size() != laidOut_.size()) return true;
    // Comparing position by position also catches reordered siblings.
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (&scratch_[i]->Owner() != laidOut_[i]) return true;
    return false;
}

}  // namespace engine
