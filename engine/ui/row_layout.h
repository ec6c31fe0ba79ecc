#pragma once
// RowLayout: places the active children's UiRects side by side,
// left to right, with padding, spacing and an alignment inside this rectangle. Child
// sizes are kept. Re-runs on demand, and in AfterEveryFrame when marked dirty or when the
// set of active children changed.

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/alignment.h"

namespace engine {

class UiRect;

class RowLayout final : public Component {
    FACESLING_COMPONENT(RowLayout)

  public:
    float spacing = 0.0f;  // parent units between neighbours
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    Alignment childAlignment = Alignment::UpperLeft;

    void SetDirty() { dirty_ = true; }
    bool IsDirty() const { return dirty_; }
    // Lays the children out now.
    void LayoutNow();

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void AfterEveryFrame() override;

  private:
    bool ChildrenChanged() const;
    void CollectChildren(std::vector<UiRect*>& out) const;

    bool dirty_ = true;
    std::vector<const void*> laidOut_;  // active children of the last layout, in order
    mutable std::vector<UiRect*> scratch_;
};

}  // namespace engine
