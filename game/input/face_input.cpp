/*
 * Turns drags into two clamped angles and writes them to the object's local rotation. Touch events
 * from the InputManager change the angles by the movement since the last point, while the frame
 * update eases them back to the starting pose once a return is requested. Both paths share
 * _rotAngles and end in ApplyRotAngleToTransform, and both work only between StartGame and
 * EndGame. The starting pose and the pixel-to-degree factors are taken before the first frame.
 */
#include "game/input/face_input.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/core/transform_extension.h"
#include "game/effects/end_turn.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"

namespace game {

void FaceInput::OnEnabled() {
    AddInputCallbacks();
}

void FaceInput::BeforeFirstFrame() {
    // Brought into (-180, 180] so that the limits around zero hold for a head that
    // starts at, say, 350 degrees (= -10).
    const engine::Vec3 e = GetTransform().LocalEulerAngles();
    _defaultAngles = {EndTurn::CalculateNormalizedDegree(e.y),
                      EndTurn::CalculateNormalizedDegree(e.x)};
    // Starting from the default pose keeps the first drag from jumping the head to zero.
    _rotAngles = _defaultAngles;
    InitRotateVelocity();
    if (FacePartsController* controller = OptionalManager<FacePartsController>())
        controller->SubscribeOnPartsChanged(*this, [this] { StartReturn(); });
}

void FaceInput::EveryFrame() {
    if (_enabled) ReturnToDefaultRotation();
}

void FaceInput::StartGame() {
    _enabled = true;
}

void FaceInput::EndGame(bool /*success*/) {
    _enabled = false;
    // Takes effect at the next StartGame, since EveryFrame eases back only while turning is
    // enabled.
    _isReturning = true;
    _lastInputPoint = {};
}

void FaceInput::StartReturn() {
    _isReturning = true;
    _lastInputPoint = {};
}

void FaceInput::Input_OnTouchBegan(engine::Vec3 point) {
    if (_enabled) StartRotate({point.x, point.y});
}

void FaceInput::Input_OnTouchMoved(engine::Vec3 point) {
    if (_enabled) Rotate({point.x, point.y});
}

void FaceInput::Input_OnTouchEnded(engine::Vec3 /*point*/) {}

void FaceInput::AddInputCallbacks() {
    // Re-enabling must not stack a second set of listeners on the managers.
    if (_hasInputCallbacks) return;
    InputManager* input = InputManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!input || !gm) return;  // the managers have logged what is missing
    // Set only after both managers were found, so a later enable tries again when one was missing.
    _hasInputCallbacks = true;
    input->onTouchBegan.Add(*this, [this](engine::Vec3 p) { Input_OnTouchBegan(p); });
    input->onTouchMoved.Add(*this, [this](engine::Vec3 p) { Input_OnTouchMoved(p); });
    input->onTouchEnded.Add(*this, [this](engine::Vec3 p) { Input_OnTouchEnded(p); });
    gm->SubscribeOnGameStarted(*this, [this] { StartGame(); });
    gm->SubscribeOnGameEnded(*this, [this](bool success) { EndGame(success); });
}

void FaceInput::InitRotateVelocity() {
    engine::ScreenSize screen;  // the reference size, if the scene has no screen
    if (engine::Scene* scene = GetScene()) screen = scene->Touches().Screen();
    if (screen.width <= 0 || screen.height <= 0) {
        engine::Log::Warning(fmt::format(
            "FaceInput on '{}': screen size {}x{} is not usable; turning as on 1080x1920.",
            Owner().Name(), screen.width, screen.height));
        screen = engine::ScreenSize{};
    }
    // Dividing by the screen size makes a drag across the full width worth 120 degrees on any
    // screen. On 1080x1920 one pixel turns 0.111 degrees and tilts -0.094.
    _rotVelocity = {kTurnPerScreenWidth / static_cast<float>(screen.width),
                    -kTiltPerScreenHeight / static_cast<float>(screen.height)};
}

void FaceInput::StartRotate(engine::Vec2 inputPoint) {
    _lastInputPoint = inputPoint;
}

void FaceInput::Rotate(engine::Vec2 inputPoint) {
    const engine::Vec2 d = inputPoint - _lastInputPoint;
    if (d == engine::Vec2::Zero()) return;
    _lastInputPoint = inputPoint;
    // The running angle is clamped, not the drag, so a finger that reverses at the limit turns the
    // head back at once.
    _rotAngles.x =
        std::clamp(_rotAngles.x + d.x * _rotVelocity.x, -kMaxRotAngles.x, kMaxRotAngles.x);
    _rotAngles.y =
        std::clamp(_rotAngles.y + d.y * _rotVelocity.y, -kMaxRotAngles.y, kMaxRotAngles.y);
    ApplyRotAngleToTransform();
}

void FaceInput::ReturnToDefaultRotation() {
    if (!_isReturning) return;
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Clock().deltaTime : 0.0f;
    // Covers a share of the remaining gap each frame: at a dt of 0.02 that is 6 percent, so 20
    // degrees away becomes 18.8. The clamp stops a long frame from overshooting the default.
    const float t = std::clamp(dt * kReturnRotVelocity, 0.0f, 1.0f);
    _rotAngles += (_defaultAngles - _rotAngles) * t;
    // An approach by shares never quite arrives, so the last degree is snapped.
    if (engine::Vec2::Distance(_rotAngles, _defaultAngles) <= kReturnEndThreshold) {
        _rotAngles = _defaultAngles;
        _isReturning = false;
    }
    ApplyRotAngleToTransform();
}

void FaceInput::ApplyRotAngleToTransform() {
    SetLocalEulerAngleY(GetTransform(), _rotAngles.x);
    SetLocalEulerAngleX(GetTransform(), _rotAngles.y);
}

}  // namespace game
