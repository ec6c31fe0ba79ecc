#include "game/flow/launch_manager.h"

#include <limits>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"
#include "game/core/user_data.h"
#include "game/flow/app_version.h"
#include "game/flow/game_scene_loader.h"

namespace game {

void LaunchManager::Init() {
    SingletonComponent::Init();
    IncrementLaunchesCount();
    CheckAppVersion();
    AdjustPanelToFitScreen();
}

void LaunchManager::BeforeFirstFrame() {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    engine::Ref<LaunchManager> self(this);
    scene->Tweens()
        .Sequence(Owner())
        .Wait(kLoadDelay)
        .Call([self] {
            if (LaunchManager* manager = self.Get()) manager->SendLaunchEvents();
        })
        .Call([self] {
            if (LaunchManager* manager = self.Get()) manager->LoadScene();
        });
}

void LaunchManager::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
}

void LaunchManager::IncrementLaunchesCount() {
    // A count at the largest integer stays there instead of wrapping negative.
    const int saved = UserData::Launch();
    const int launches = saved < std::numeric_limits<int>::max() ? saved + 1 : saved;
    UserData::SetLaunch(launches);
    engine::Log::Info("Launches count: " + std::to_string(launches));
    _launches = launches;
}

// Counted before this runs, so the first launch ever records its version silently.
void LaunchManager::CheckAppVersion() {
    std::string current = AppVersion::Of(GetScene());
    std::string last = UserData::AppVersion();
    if (current == last) return;
    UserData::SetAppVersion(current);
    if (UserData::Launch() > 1) ProcessAsUpdateLaunch(last, current);
}

// A downgrade reads the same: only the texts are compared.
void LaunchManager::ProcessAsUpdateLaunch(const std::string& lastVersion,
                                          const std::string& currentVersion) {
    engine::Log::Info("Update app version: " + lastVersion + " -> " + currentVersion + ".");
}

// Two more units each way hide a hairline of the scene at the screen's edges.
void LaunchManager::AdjustPanelToFitScreen() {
    engine::Image* image = panel.Get();
    if (!image) return;
    engine::UiRect* rect = image->GetComponent<engine::UiRect>();
    if (!rect) return;
    engine::Vec2 size = rect->SizeBeyondAnchors();
    rect->SetSizeBeyondAnchors({size.x + kPanelGrowth, size.y + kPanelGrowth});
}

// A hook for launch analytics; the game sends none.
void LaunchManager::SendLaunchEvents() {}

void LaunchManager::LoadScene() {
    GameSceneLoader::LoadForSavedLevel(*this, kGameSceneName);
}

}  // namespace game
