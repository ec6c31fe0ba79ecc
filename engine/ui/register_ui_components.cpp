/*
 * Makes the UI components known to a ComponentRegistry in one call, with one Register call per
 * type. A new UI component needs its header included and its own line here, or this function will
 * not pass it on.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_space_camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<UiInput>();
    registry.Register<ScreenSpaceCamera>();
}

}  // namespace engine
