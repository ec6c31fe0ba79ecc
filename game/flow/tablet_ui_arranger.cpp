#include "game/flow/tablet_ui_arranger.h"

#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"
#include "game/flow/tablet_utils.h"

namespace game {

void TabletUiArranger::BeforeFirstFrame() {
    CheckTablet();
}

void TabletUiArranger::Reflect(engine::FieldVisitor& v) {
    v.Enum("arrangeWay", arrangeWay, kArrangeWayNames);
    v.Field("offsetY", offsetY);
    v.Field("positionY", positionY);
}

void TabletUiArranger::CheckTablet() {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    engine::ScreenSize screen = scene->Touches().Screen();
    // Without the app's run-wide classification, judge the screen as it is now.
    TabletUtils local;
    TabletUtils* utils = TabletUtils::Of(scene);
    if (!utils) utils = &local;
    if (!utils->CheckTablet(screen)) return;

    engine::Transform& t = GetTransform();
    // The values are in the parent's units, as the scene's other UI values are: under a
    // scaled canvas a world pixel is not a canvas unit.
    const float unit = t.Parent() ? t.Parent()->WorldScale().y : 1.0f;
    switch (arrangeWay) {
        case ArrangeWay::Position: {
            const float y = positionY * unit;
            SetPositionY(t, positionY >= 0.0f ? y : static_cast<float>(screen.height) + y);
            break;
        }
        case ArrangeWay::ShiftOffset:
            SetPositionY(t, t.Position().y + offsetY * unit);
            break;
    }
}

}  // namespace game
