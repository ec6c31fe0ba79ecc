#include "game/ui/save_picture_button.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/core/optional_manager.h"
#include "game/flow/game_manager.h"

namespace game {

void SavePictureButton::OnEnabled() {
    _click.Subscribe(TargetButton(), *this, [this] { Button_OnClicked(); });
}

// Put away while a picture waits (the end screen closed): the screen is whole when it
// comes back, and a later end screen says nothing about this picture (the log does).
void SavePictureButton::OnDisabled() {
    _click.Unsubscribe();
    _isWaiting = false;
    ShowAgain();
}

// The picture is kept once its frame is drawn, after this frame's update.
void SavePictureButton::EveryFrame() {
    if (!_isWaiting) return;
    engine::Scene* scene = GetScene();
    engine::FramePictures* pictures = scene ? scene->GetService<engine::FramePictures>() : nullptr;
    if (!pictures) {
        _isWaiting = false;
        ShowAgain();
        ShowStatus(StatusText({engine::PictureOutcome::State::Failed, "", "", "the game stopped"}));
        return;
    }
    const engine::PictureOutcome& outcome = pictures->Outcome();
    if (!outcome.IsDone()) return;
    _isWaiting = false;
    ShowAgain();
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
    HideFromPicture();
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

// The frame asked for is drawn after this update: what UI draws (images and texts) of
// the button and its line is switched off for it. Only what was on is switched off,
// so ShowAgain() brings back exactly that. The button stays tappable meanwhile.
void SavePictureButton::HideFromPicture() {
    std::vector<engine::SceneObject*> roots{&Owner()};
    if (engine::Text* line = status.Get()) roots.push_back(&line->Owner());
    for (engine::SceneObject* root : roots) {
        std::vector<engine::Image*> images;
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren(images, true);
        root->GetComponentsInChildren(texts, true);
        auto hide = [this](engine::Component* c) {
            if (!c->IsEnabled()) return;
            c->SetEnabled(false);
            _hidden.emplace_back(c);
        };
        for (engine::Image* image : images) hide(image);
        for (engine::Text* text : texts) hide(text);
    }
}

void SavePictureButton::ShowAgain() {
    for (const engine::Ref<engine::Component>& c : _hidden)
        if (c) c->SetEnabled(true);
    _hidden.clear();
}

// The level as the player knows it: the one just played, counted from 1.
int SavePictureButton::ShownLevel() const {
    const GameManager* manager = OptionalManager<GameManager>();
    const int saved = manager ? manager->level : 0;
    return saved < 0 ? 1 : saved + 1;
}

}  // namespace game
