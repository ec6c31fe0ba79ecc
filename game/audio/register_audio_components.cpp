/*
 * Adds four audio component types to the registry passed in, one call per type; a further type
 * needs its own line here.
 */
#include "game/audio/register_audio_components.h"

#include "game/audio/bgm_manager.h"
#include "game/audio/game_sound_cues.h"
#include "game/audio/sound_manager.h"
#include "game/audio/tap_sound.h"

namespace game {

void RegisterGameAudioComponents(engine::ComponentRegistry& registry) {
    registry.Register<BgmManager>();
    registry.Register<SoundManager>();
    registry.Register<GameSoundCues>();
    registry.Register<TapSound>();
}

}  // namespace game
