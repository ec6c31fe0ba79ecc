#include "game/ui/save_picture_button.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/flow/game_manager.h"

namespace game {

void SavePictureButton::OnEnable() {
    _click.Subscribe(TargetButton(), *this, [this] { Button_OnClicked(); });
}

void SavePictureButton::OnDisable() {
    _click.Unsubscribe();
}

// The picture is kept once its frame is drawn, after this frame's update.
void SavePictureButton::Update() {
    if (!_isWaiting) return;
    engine::Scene* scene = GetScene();
    engine::FramePictures* pictures = scene ? scene->GetService<engine::FramePictures>() : nullptr;
    if (!pictures) {
        _isWaiting = false;
        ShowStatus(StatusText({engine::PictureOutcome::State::Failed, "", "", "the game stopped"}));
        return;
    }
    const engine::PictureOutcome& outcome = pictures->Outcome();
    if (!outcome.IsDone()) return;
    _isWaiting = false;
    ShowStatus(StatusText(outcome));
}

std::string SavePictureButton::PictureName(int shownLevel, const std::tm& t) {
    return fmt::format("facesling-level-{}-{:04}-{:02}-{:02}-{:02}{:02}{:02}.png", shownLevel,
                       t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string SavePictureButton::StatusText(const engine::PictureOutcome& o) {
    using State = engine::PictureOutcome::State;
    switch (o.state) {
        case State::Saved: {
            // The folder on one line and the file on the next: a path has no spaces
            // to wrap at.
            const std::size_t slash = o.shownPlace.rfind('/');
            if (slash == std::string::npos) return "Saved as " + o.shownPlace;
            return "Saved in " + o.shownPlace.substr(0, slash + 1) + "\n" +
                   o.shownPlace.substr(slash + 1);
        }
        case State::Shared:
            return "Picture ready to share";
        case State::Downloaded:
            return "Picture downloaded:\n" + o.shownPlace;
        case State::Failed:
            return "Picture not saved: " + o.error;
        default:
            return "";
    }
}

bool SavePictureButton::Save() {
    if (_isWaiting) return false;
    engine::Scene* scene = GetScene();
    engine::FramePictures* pictures = scene ? scene->GetService<engine::FramePictures>() : nullptr;
    if (!pictures) {
        engine::Log::Warning("Picture not kept: this run draws no frames to keep");
        ShowStatus("Picture not saved: this run draws no pictures");
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!pictures->Request(PictureName(ShownLevel(), local))) {
        ShowStatus("Picture not saved: the last one is still being kept");
        return false;
    }
    _isWaiting = true;
    ShowStatus("");
    return true;
}

void SavePictureButton::Reflect(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("status", status);
}

engine::Button* SavePictureButton::TargetButton() {
    if (!button) button = GetComponent<engine::Button>();
    return button.Get();
}

void SavePictureButton::ShowStatus(std::string text) {
    _statusShown = text;
    if (engine::Text* t = status.Get()) t->SetText(std::move(text));
}

// The level as the player knows it: the one just played, counted from 1.
int SavePictureButton::ShownLevel() const {
    const GameManager* manager = OptionalManager<GameManager>();
    const int saved = manager ? manager->level : 0;
    return saved < 0 ? 1 : saved + 1;
}

}  // namespace game
