/*
 * Loads a scene for the saved level, first requiring the character's asset pack where the scene
 * has such a service.
 */
#include "game/flow/game_scene_loader.h"

#include "engine/io/asset_packs.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "game/core/user_data.h"
#include "game/data/character_util.h"
#include "game/data/level_util.h"

namespace game {

void GameSceneLoader::LoadForSavedLevel(engine::Component& requester,
                                        const std::string& sceneName) {
    engine::Scene* scene = requester.GetScene();
    if (!scene) return;
    auto* packs = scene->GetService<engine::AssetPacks>();
    const std::string character = CharacterUtil::GetCharacterName(
        LevelUtil::GetGameParamsWithLevel(UserData::Level()).character);
    // With no pack service or no character name there is nothing to wait for.
    if (!packs || character.empty()) {
        scene->LoadSceneAsync(sceneName);
        return;
    }
    // The callback may outlive the requester, so it keeps a Ref and asks for the scene again
    // instead of capturing the raw pointer.
    engine::Ref<engine::Component> self(&requester);
    packs->Require(character, [self, sceneName](bool isReady) {
        engine::Component* c = self.Get();
        engine::Scene* s = c ? c->GetScene() : nullptr;
        if (isReady && s) s->LoadSceneAsync(sceneName);
    });
}

}  // namespace game
