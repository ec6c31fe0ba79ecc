#pragma once
// Registers the audio component types (AudioSource) with a component registry.

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
