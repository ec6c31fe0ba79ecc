#pragma once
// Registers the UI component types (Canvas, RectTransform, Image, Text, Button,
// Slider, HorizontalLayoutGroup, UiInput) with a component registry.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
