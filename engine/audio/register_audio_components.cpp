/*
 * Hooks AudioSource into the registry passed in and does nothing else.
 */
#include "engine/audio/register_audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
}

}  // namespace engine
