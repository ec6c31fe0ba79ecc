/*
 * Lines up the active children that have a UiRect in one row, from this object's own UiRect inward
 * through padding and alignment. LayoutNow collects the children, remembers their owners, then
 * gives each a fixed place and size. At the end of a frame the layout runs again only if it was
 * marked dirty or the collected children differ in number, identity or order. A changed size,
 * spacing or padding is not noticed by itself and needs SetDirty or LayoutNow.
 */
#include "engine/ui/row_layout.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void RowLayout::OnEnabled() {
    LayoutNow();
}

void RowLayout::AfterEveryFrame() {
    if (dirty_ || ChildrenChanged()) LayoutNow();
}

// --- operations --------------------------------------------------------------

void RowLayout::LayoutNow() {
    dirty_ = false;
    UiRect* self = GetComponent<UiRect>();
    if (!self) {
        Log::Warning(fmt::format("RowLayout on '{}': no UiRect to lay out in.", Owner().Name()));
        return;
    }
    std::vector<UiRect*>& children = scratch_;
    CollectChildren(children);
    laidOut_.clear();
    for (UiRect* c : children) laidOut_.push_back(&c->Owner());

    Rect area = self->GetRect();
    float left = area.x + paddingLeft;
    float bottom = area.y + paddingBottom;
    float innerWidth = area.width - paddingLeft - paddingRight;
    float innerHeight = area.height - paddingTop - paddingBottom;

    float rowWidth = 0.0f;
    for (UiRect* c : children) rowWidth += c->Size().x;
    // Gaps lie only between neighbours: three children 50 wide with spacing 10 take 170. The empty
    // check keeps the unsigned size() - 1 from wrapping round.
    if (!children.empty()) rowWidth += spacing * static_cast<float>(children.size() - 1);

    // Children are anchored at the group's bottom-left corner, keeping their size.
    float x = left + (innerWidth - rowWidth) * HorizontalFraction(childAlignment);
    for (UiRect* c : children) {
        Vec2 size = c->Size();
        Vec2 pivot = c->Pivot();
        float y = bottom + (innerHeight - size.y) * VerticalFraction(childAlignment);
        // Offsets count from the area's corner, so area.x is taken off again. With area.x -100,
        // left padding 10 and a child 50 wide with pivot 0.5, the offset is -90 + 25 + 100 = 35.
        Vec2 pivotAt{x + pivot.x * size.x - area.x, y + pivot.y * size.y - area.y};
        // Both anchors meet at one point, so the last argument is the full size; a child that
        // stretched with its parent becomes fixed.
        c->SetPlacement({0.0f, 0.0f}, {0.0f, 0.0f}, pivotAt, size);
        x += size.x + spacing;
    }
}

void RowLayout::Reflect(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Enum("childAlignment", childAlignment, kAlignmentNames);
}

// --- private -----------------------------------------------------------------

void RowLayout::CollectChildren(std::vector<UiRect*>& out) const {
    out.clear();
    const SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject& child = owner.Child(i);
        if (!child.ActiveSelf() || !child.IsAlive()) continue;
        if (auto* rect = child.GetComponent<UiRect>()) out.push_back(rect);
    }
}

bool RowLayout::ChildrenChanged() const {
    CollectChildren(scratch_);
    if (scratch_.size() != laidOut_.size()) return true;
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (&scratch_[i]->Owner() != laidOut_[i]) return true;
    return false;
}

}  // namespace engine
