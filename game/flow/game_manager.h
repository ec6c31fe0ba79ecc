#pragma once
// GameManager: runs one play of one level. Reads the saved level into GameParams,
// starts play shortly after the scene opens, ends it when the parts controller says
// every type is on the face, saves the next level on success and shows the end
// screen. Deciding when the level is over is the parts controller's job.

#include <functional>

#include "engine/event/event.h"
#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"
#include "game/data/game_params.h"
#include "game/flow/end_ui.h"

namespace game {

class GameManager : public SingletonComponent<GameManager> {
    FACESLING_COMPONENT(GameManager)

  public:
    enum class GameState : int { Start = 0, Play = 1, End = 2 };

    static constexpr float kStartDelay = 0.1f;  // seconds after the first frame
    static constexpr float kEndUiDelay = 0.5f;  // seconds after the end of play
    static constexpr const char* kGameSceneName = "GameScene";

    engine::Ref<EndUi> endUi;  // may be missing: play then ends without a screen
    GameState state = GameState::Start;
    int level = 0;  // the saved level, read at initialisation
    GameParams gameParams;

    engine::ListenerId SubscribeOnGameStarted(std::function<void()> handler);
    engine::ListenerId SubscribeOnGameStarted(const engine::Object& owner,
                                              std::function<void()> handler);
    void UnsubscribeOnGameStarted(engine::ListenerId id);
    engine::ListenerId SubscribeOnGameEnded(std::function<void(bool)> handler);
    engine::ListenerId SubscribeOnGameEnded(const engine::Object& owner,
                                            std::function<void(bool)> handler);
    void UnsubscribeOnGameEnded(engine::ListenerId id);

    void StartGame();
    void EndGame(bool success);
    // Both reload the game scene; the saved level decides what it plays.
    void GoToNextLevel();
    void GoToSameLevelAgain();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
    void BeforeFirstFrame() override;

  private:
    void EnableInput();
    void DisableInput();
    void ShowEndUi(bool success);
    void LoadGameScene();

    engine::Event<> OnGameStarted;
    engine::Event<bool> OnGameEnded;
};

}  // namespace game
