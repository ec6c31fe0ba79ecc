#pragma once
// HorizontalLayoutGroup: places the active children's RectTransforms side by side,
// left to right, with padding, spacing and an alignment inside this rectangle. Child
// sizes are kept. Re-runs on demand, and in LateUpdate when marked dirty or when the
// set of active children changed.

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/alignment.h"

namespace engine {

class RectTransform;

class HorizontalLayoutGroup final : public Component {
    FACESLING_COMPONENT(HorizontalLayoutGroup)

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
    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool ChildrenChanged() const;
    void CollectChildren(std::vector<RectTransform*>& out) const;

    bool dirty_ = true;
    std::vector<const void*> laidOut_;  // active children of the last layout, in order
    mutable std::vector<RectTransform*> scratch_;
};

}  // namespace engine
