/*
 * Registers the UI component types, CanvasCamera among them, with the registry the caller passes
 * in. It keeps no state of its own, so a new UI component needs its own Register line here.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/image.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<UiRect>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<RowLayout>();
    registry.Register<UiInput>();
    registry.Register<CanvasCamera>();
}

}  // namespace engine
