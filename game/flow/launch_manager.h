#pragma once
// LaunchManager: the launch scene's one manager. Counts the launch, records the app
// version (noticing an update), widens the panel to cover the screen's edges, and
// hands over to the game scene 1.5 s after its first frame. What the launch scene
// shows is scene data.

#include <string>

#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "game/core/singleton_component.h"

namespace game {

class LaunchManager : public SingletonComponent<LaunchManager> {
    FACESLING_COMPONENT(LaunchManager)

  public:
    static constexpr float kLoadDelay = 1.5f;    // seconds after the first frame
    static constexpr float kPanelGrowth = 2.0f;  // units added to width and height
    static constexpr const char* kGameSceneName = "GameScene";

    engine::Ref<engine::Image> panel;  // the full-screen panel; may be missing

    int Launches() const { return _launches; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
    void BeforeFirstFrame() override;

  private:
    void IncrementLaunchesCount();
    void CheckAppVersion();
    void ProcessAsUpdateLaunch(const std::string& lastVersion, const std::string& currentVersion);
    void AdjustPanelToFitScreen();
    void SendLaunchEvents();
    void LoadScene();

    int _launches = 0;  // this run's count, after counting it
};

}  // namespace game
