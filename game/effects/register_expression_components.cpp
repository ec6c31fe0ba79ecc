/*
 * Registers the eye, mouth and face input components, then hands the same registry to the audio
 * module, so one call covers both.
 */
#include "game/effects/register_expression_components.h"

#include "game/audio/register_audio_components.h"
#include "game/effects/eye.h"
#include "game/effects/mouth.h"
#include "game/input/face_input.h"

namespace game {

void RegisterGameFeelComponents(engine::ComponentRegistry& registry) {
    registry.Register<Eye>();
    registry.Register<Mouth>();
    registry.Register<FaceInput>();
    RegisterGameAudioComponents(registry);
}

}  // namespace game
