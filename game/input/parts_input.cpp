/*
 * Turns a drag into two angles and places its object at those angles on a sphere around a stored
 * centre. Activate sets the centre and opens the component for touches; a touch then passes
 * through began, moved and ended, and each step raises this component's own event after the state
 * is updated. JudgeIsCorrectPosition compares the same angles with those computed from the correct
 * direction.
 */
#include "game/input/parts_input.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math_util.h"
#include "engine/math/portable_math.h"
#include "engine/scene/scene.h"
#include "game/data/consts.h"
#include "game/data/correct_angles.h"
#include "game/input/input_manager.h"
#include "game/ui/select_ui_hit_check.h"

namespace game {

void PartsInput::BeforeFirstFrame() {
    AddInputCallbacks();
    InitRotateVelocity();
}

void PartsInput::AddInputCallbacks() {
    InputManager* input = InputManager::Instance();
    if (!input) return;
    input->onTouchBegan.Add(*this, [this](engine::Vec3 p) { Input_OnTouchBegan(p); });
    input->onTouchMoved.Add(*this, [this](engine::Vec3 p) { Input_OnTouchMoved(p); });
    input->onTouchEnded.Add(*this, [this](engine::Vec3 p) { Input_OnTouchEnded(p); });
}

void PartsInput::InitRotateVelocity() {
    engine::ScreenSize screen;
    if (engine::Scene* s = GetScene()) screen = s->Touches().Screen();
    // At least 1, so an unusable screen size cannot cause a division by zero.
    float w = static_cast<float>(std::max(1, screen.width));
    float h = static_cast<float>(std::max(1, screen.height));
    // Both factors are negative: on 1080x1920 a pixel gives about -0.111 and -0.141 degrees, so a
    // drag of 270 pixels to the right turns -30 degrees.
    _rotVelocity = {-120.0f / w, -270.0f / h};
}

void PartsInput::CalcCorrectAngleWithDefaultDirection(engine::Vec3 dir) {
    _correctAngles = CorrectAnglesOf(dir);
}

void PartsInput::Activate(engine::Vec3 centerPosition) {
    _rotCenterPosition = centerPosition;
    // Reads the centre just stored, so it has to come after the assignment.
    StoreCenterInFrame();
    _isActive = true;
}

void PartsInput::ResetRotate() {
    _rotAngles = {0.0f, 0.0f};
    ApplyRotAngleToTransform();
}

bool PartsInput::JudgeIsCorrectPosition() const {
    return std::fabs(_correctAngles.y - _rotAngles.y) <= Consts::FACE_PARTS_ROT_JUDGE_RANGE_V &&
           std::fabs(_correctAngles.x - _rotAngles.x) <= Consts::FACE_PARTS_ROT_JUDGE_RANGE_H;
}

void PartsInput::Input_OnTouchBegan(engine::Vec3 point) {
    if (!_isActive) return;
    // A touch that starts on the tray belongs to the tray, and one on another button
    // (the sound toggle) to that button: a tap there is no shot.
    SelectUiHitCheck* tray = SelectUiHitCheck::Instance();
    if (tray &&
        (tray->IsOnOtherButton({point.x, point.y}) || tray->CheckPointHitUi({point.x, point.y})))
        return;
    _isTouchBegan = true;
    StartRotate({point.x, point.y});
    OnTouchBegan.Raise();
}

void PartsInput::Input_OnTouchMoved(engine::Vec3 point) {
    if (!_isActive || !_isTouchBegan) return;
    RotateAroundCenter({point.x, point.y});
    OnTouchMoved.Raise();
}

void PartsInput::Input_OnTouchEnded(engine::Vec3 point) {
    // Checks the touch flag and not _isActive, so a drag begun while active is still finished
    // after Inactivate.
    if (!_isTouchBegan) return;
    _isTouchBegan = false;
    // Makes both points equal, so GetInputDiff reads zero by the time the listeners run; the
    // angles stay as aimed.
    EndRotate();
    OnTouchEnded.Raise();
}

void PartsInput::StartRotate(engine::Vec2 inputPoint) {
    _startInputPoint = inputPoint;
    _lastInputPoint = inputPoint;
}

void PartsInput::RotateAroundCenter(engine::Vec2 inputPoint) {
    engine::Vec2 delta = inputPoint - _startInputPoint;
    if (delta == engine::Vec2::Zero()) return;
    _lastInputPoint = inputPoint;
    // Taken from the whole displacement, not added up, so each drag aims afresh. On a 1080-wide
    // screen 500 pixels to the right would give -55.6 and is held at -45.
    _rotAngles.x = engine::Clamp(delta.x * _rotVelocity.x, kMinRotAngles.x, kMaxRotAngles.x);
    _rotAngles.y = engine::Clamp(delta.y * _rotVelocity.y, kMinRotAngles.y, kMaxRotAngles.y);
    ApplyRotAngleToTransform();
}

void PartsInput::EndRotate() {
    _startInputPoint = {0.0f, 0.0f};
    _lastInputPoint = {0.0f, 0.0f};
}

void PartsInput::ApplyRotAngleToTransform() {
    engine::Transform& t = GetTransform();
    const engine::SceneObject* frame = _aimFrame.Get();
    // Worked out from the frame's own coordinates on each call, so the centre follows a frame that
    // has moved or turned.
    const engine::Vec3 center =
        frame ? frame->GetTransform().ToWorld(_rotCenterInFrame) : _rotCenterPosition;
    const engine::Quat turn = frame ? frame->GetTransform().Rotation() : engine::Quat{};
    // The current distance is the radius, so aiming changes the direction and keeps the distance.
    float r = engine::Vec3::Distance(center, t.Position());
    // Zero aim angles leave the default yaw of -90 degrees, which makes the direction below (0, 0,
    // -1).
    float yaw = (_rotAngles.x + _defaultAngles.x) * 0.017453292f;
    float pitch = (_rotAngles.y + _defaultAngles.y) * 0.017453292f;
    // The exact inverse of the correct angles (horizontal = asin of x, vertical = atan
    // of y over depth), so aiming at a part's correct angles lands on its correct
    // place; on the two axes this is the plain sphere placement.
    const engine::Vec3 dir(engine::portable::Cos(yaw),
                           -engine::portable::Sin(yaw) * engine::portable::Sin(pitch),
                           engine::portable::Sin(yaw) * engine::portable::Cos(pitch));
    t.SetPosition(center + turn * (dir * r));
}

void PartsInput::SetAimFrame(engine::SceneObject* frame) {
    _aimFrame = frame;
    StoreCenterInFrame();
}

// Activate and SetAimFrame both call this, so they may come in either order. Without a frame the
// stored value is not used.
void PartsInput::StoreCenterInFrame() {
    if (const engine::SceneObject* frame = _aimFrame.Get())
        _rotCenterInFrame = frame->GetTransform().ToLocal(_rotCenterPosition);
}

}  // namespace game
