/*
 * Fills a component registry with the engine's render, physics, UI and audio components and then
 * with the game's own types. RegisterAllComponents works on a registry the caller already has,
 * while MakeGameComponentRegistry builds a new one and passes it through the same function, so
 * both routes give the same set of types. Nothing is kept here between calls.
 */
#include "game/registry/game_registry.h"

#include "engine/audio/register_audio_components.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui_components.h"
#include "game/aim/shoot_aim.h"
#include "game/aim/shoot_arrow.h"
#include "game/aim/shoot_orbit.h"
#include "game/aim/slingshot_controller.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/game_sound_cues.h"
#include "game/audio/sound_manager.h"
#include "game/audio/tap_sound.h"
#include "game/effects/hsv_material_change.h"
#include "game/effects/light_controller.h"
#include "game/effects/tile_material_move.h"
#include "game/face/eye.h"
#include "game/face/face.h"
#include "game/face/face_base.h"
#include "game/face/face_parts.h"
#include "game/face/face_parts_controller.h"
#include "game/face/mouth.h"
#include "game/face/parts_attach.h"
#include "game/feel/haptic_cues.h"
#include "game/feel/landing_answer.h"
#include "game/flow/end_result_view.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_ui.h"
#include "game/flow/launch_manager.h"
#include "game/flow/level_label.h"
#include "game/flow/start_ui.h"
#include "game/flow/tablet_ui_arranger.h"
#include "game/input/face_input.h"
#include "game/input/input_manager.h"
#include "game/input/parts_input.h"
#include "game/judge/answer_line.h"
#include "game/judge/answer_line_mat.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/judge_manager.h"
#include "game/judge/progressbar.h"
#include "game/judge/score_manager.h"
#include "game/ui/active_slot_ghost.h"
#include "game/ui/help_ui.h"
#include "game/ui/parts_button.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/save_picture_button.h"
#include "game/ui/select_ui_hit_check.h"
#include "game/ui/sound_toggle.h"

namespace game {

// The one list of the game's component types, folder by folder: a new component type
// is added here and nowhere else, so no folder reaches into another to register it.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    // The engine registers its own types through one function per area, so a new engine component
    // in one of these four areas needs no line here.
    engine::RegisterRenderComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);

    // Each call names its type as a template argument, so a new line also needs that type's header
    // in the include list above.
    registry.Register<FaceInput>();
    registry.Register<InputManager>();
    registry.Register<PartsInput>();

    registry.Register<Face>();
    registry.Register<FaceBase>();
    registry.Register<FaceParts>();
    registry.Register<FacePartsController>();
    registry.Register<PartsAttach>();

    registry.Register<ShootAim>();
    registry.Register<ShootArrow>();
    registry.Register<ShootOrbit>();
    registry.Register<SlingshotController>();

    // This group spans two folders: Eye and Mouth come from game/face, the other three from
    // game/effects.
    registry.Register<Eye>();
    registry.Register<HSVMaterialChange>();
    registry.Register<LightController>();
    registry.Register<Mouth>();
    registry.Register<TileMaterialMove>();

    registry.Register<AnswerLine>();
    registry.Register<AnswerLineMat>();
    registry.Register<AnswerLinesController>();
    registry.Register<JudgeManager>();
    // ScoreManager refers to a Progressbar through a Ref, so a scene that wires the score to its
    // bar uses both types.
    registry.Register<Progressbar>();
    registry.Register<ScoreManager>();

    registry.Register<BgmManager>();
    registry.Register<GameSoundCues>();
    registry.Register<SoundManager>();
    registry.Register<TapSound>();

    registry.Register<HapticCues>();
    registry.Register<LandingAnswer>();

    // With no tray set, ActiveSlotGhost looks for a PartsSelectUi on its own object, so the two
    // types are often needed together in scene data.
    registry.Register<ActiveSlotGhost>();
    registry.Register<HelpUi>();
    registry.Register<PartsButton>();
    registry.Register<PartsSelectUi>();
    registry.Register<SavePictureButton>();
    registry.Register<SelectUiHitCheck>();
    registry.Register<SoundToggle>();

    registry.Register<EndResultView>();
    registry.Register<EndUi>();
    registry.Register<GameManager>();
    registry.Register<GameUi>();
    registry.Register<LaunchManager>();
    registry.Register<LevelLabel>();
    registry.Register<StartUi>();
    registry.Register<TabletUiArranger>();
}

// Returns the registry by value, so the caller owns it and later additions to it do not reach a
// registry from another call. The result is already filled: passing it to RegisterAllComponents
// again would register every type a second time.
engine::ComponentRegistry MakeGameComponentRegistry() {
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    return registry;
}

}  // namespace game
