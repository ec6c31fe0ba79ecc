#pragma once
// TabletUiArranger: moves its UI element vertically, once before its first frame,
// when the screen counts as a tablet: by a fixed offset or to a fixed height. Which
// elements carry one, and with which settings, is scene data.

#include <array>

#include "engine/scene/component.h"

namespace game {

class TabletUiArranger : public engine::Component {
    FACESLING_COMPONENT(TabletUiArranger)

  public:
    enum class ArrangeWay : int { ShiftOffset = 0, Position = 1 };
    static constexpr std::array<const char*, 2> kArrangeWayNames = {"ShiftOffset", "Position"};

    ArrangeWay arrangeWay = ArrangeWay::ShiftOffset;
    // In the parent's units (canvas units under a canvas), scaled to the screen.
    float offsetY = -250.0f;
    float positionY = -50.0f;  // >= 0: up from the screen's bottom; < 0: down from its top

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;

  private:
    void CheckTablet();
};

}  // namespace game
