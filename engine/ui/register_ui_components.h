#pragma once
// Registers the UI component types (Canvas, UiRect, Image, Text, Button,
// Slider, RowLayout, UiInput) with a component registry.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
