#include "game/registry/game_registry.h"

#include "engine/audio/register_audio_components.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui_components.h"
#include "game/core/register_components.h"
#include "game/effects/register_expression_components.h"
#include "game/face/register_face_components.h"
#include "game/flow/register_flow_screen_components.h"
#include "game/judge/register_visual_components.h"
#include "game/ui/register_tray_components.h"

namespace game {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterRenderComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    RegisterGameCoreComponents(registry);
    RegisterGameVisualComponents(registry);
    RegisterGameFaceComponents(registry);
    RegisterGameTrayComponents(registry);
    RegisterGameScreenComponents(registry);
    RegisterGameFeelComponents(registry);  // with the audio managers and their cues
}

engine::ComponentRegistry MakeGameComponentRegistry() {
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    return registry;
}

}  // namespace game
