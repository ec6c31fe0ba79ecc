/*
 * Drives one play through Start, Play and End, never backwards; another play comes from reloading
 * the scene. Init blocks input and reads the level, a short delay or an outside call starts play,
 * and EndGame saves progress, tells the listeners and schedules the end screen. The state checks
 * in StartGame and EndGame make repeated calls harmless, so each event is raised at most once per
 * play.
 */
#include "game/flow/game_manager.h"

#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/component_extension.h"
#include "game/core/user_data.h"
#include "game/data/level_util.h"
#include "game/flow/game_scene_loader.h"
#include "game/input/input_manager.h"

namespace game {

engine::ListenerId GameManager::SubscribeOnGameStarted(std::function<void()> handler) {
    return OnGameStarted.Add(std::move(handler));
}
engine::ListenerId GameManager::SubscribeOnGameStarted(const engine::Object& owner,
                                                       std::function<void()> handler) {
    return OnGameStarted.Add(owner, std::move(handler));
}
void GameManager::UnsubscribeOnGameStarted(engine::ListenerId id) {
    OnGameStarted.Remove(id);
}

engine::ListenerId GameManager::SubscribeOnGameEnded(std::function<void(bool)> handler) {
    return OnGameEnded.Add(std::move(handler));
}
engine::ListenerId GameManager::SubscribeOnGameEnded(const engine::Object& owner,
                                                     std::function<void(bool)> handler) {
    return OnGameEnded.Add(owner, std::move(handler));
}
void GameManager::UnsubscribeOnGameEnded(engine::ListenerId id) {
    OnGameEnded.Remove(id);
}

void GameManager::Init() {
    SingletonComponent::Init();
    // Input stays off until StartGame turns it on.
    DisableInput();
    level = UserData::Level();
    gameParams = LevelUtil::GetGameParamsWithLevel(level);
    engine::Log::Info("Level: " + std::to_string(level) +
                      " -> GameParams: " + gameParams.ToString() + " ");
}

void GameManager::BeforeFirstFrame() {
    CallMethodWithDelay(
        *this, [this] { StartGame(); }, kStartDelay);
}

void GameManager::StartGame() {
    // The start button can call this before the delayed call does; whichever comes second finds
    // Play and returns.
    if (state != GameState::Start) return;
    // Set before the event, so listeners already see Play.
    state = GameState::Play;
    EnableInput();
    OnGameStarted.Raise();
}

void GameManager::EndGame(bool success) {
    // Also keeps a second call from raising the saved level twice.
    if (state != GameState::Play) return;
    state = GameState::End;
    DisableInput();
    // The largest level stays the largest: no wrap to a negative level.
    if (success) UserData::SetLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
    if (engine::Scene* scene = GetScene()) {
        // The manager may be gone when the delay ends, so the callback holds a Ref and checks it.
        engine::Ref<GameManager> self(this);
        scene->Tweens().Sequence(Owner()).Wait(kEndUiDelay).Call([self, success] {
            if (GameManager* manager = self.Get()) manager->ShowEndUi(success);
        });
    }
    // Raised at once, after the save and 0.5 s before the end screen appears.
    OnGameEnded.Raise(success);
}

void GameManager::GoToNextLevel() {
    // EndGame has already saved level + 1 after a win, so a plain reload plays the next level.
    LoadGameScene();
}

void GameManager::GoToSameLevelAgain() {
    // A loss leaves the saved level as it was, so the same reload repeats it.
    LoadGameScene();
}

void GameManager::Reflect(engine::FieldVisitor& v) {
    v.Field("endUi", endUi);
}

void GameManager::EnableInput() {
    if (InputManager* input = InputManager::Instance()) input->SetEnable();
}

void GameManager::DisableInput() {
    if (InputManager* input = InputManager::Instance()) input->SetDisable();
}

void GameManager::ShowEndUi(bool success) {
    EndUi* ui = endUi.Get();
    if (!ui) return;
    // Must precede activation, because components on the screen read the result as they are
    // enabled.
    ui->SetResult(success);
    ui->Owner().SetActive(true);
}

void GameManager::LoadGameScene() {
    engine::Scene* scene = GetScene();
    if (!scene) {
        engine::Log::Error(std::string("GameManager: cannot load ") + kGameSceneName +
                           ", the manager belongs to no scene.");
        return;
    }
    GameSceneLoader::LoadForSavedLevel(*this, kGameSceneName);
}

}  // namespace game
