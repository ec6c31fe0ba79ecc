/*
 * Polls the scene's touches once a frame, sorts them by finger count and phase, and passes them to
 * the OnTouch methods, which drop repeats and unmatched ends before raising the events. The
 * filters rely on shared state: _isTouched marks an open one-finger touch, and the two last
 * positions hold what was reported, with _nullPosition meaning none. A single touch has to go
 * through began before its end is reported.
 */
#include "game/input/input_manager.h"

#include "engine/scene/scene.h"

namespace game {

using engine::TouchPhase;
using engine::Vec3;

namespace {

Vec3 ScreenPoint(const engine::Touch& touch) {
    return {touch.position.x, touch.position.y, 0.0f};
}

}  // namespace

void InputManager::EveryFrame() {
    if (!_isEnable) return;
    DealTouchForDevice();
}

void InputManager::DealTouchForDevice() {
    engine::Scene* scene = GetScene();
    if (!scene) return;
    const engine::TouchInput& touches = scene->Touches();
    const int n = touches.TouchCount();
    if (n == 0) return;
    const engine::Touch& first = touches.GetTouch(0);
    Vec3 p0 = ScreenPoint(first);
    if (n == 1) {
        switch (first.phase) {
            case TouchPhase::Began:
                OnTouchBegan(p0);
                break;
            case TouchPhase::Moved:
                OnTouchMoved(p0);
                break;
            case TouchPhase::Ended:
                OnTouchEnded(p0);
                break;
            case TouchPhase::Cancelled:
                // The system took the touch away (focus lost, an edge gesture): it is
                // over, but it was no release, so no ended is raised. Left open, it
                // would swallow the player's next touch.
                _isTouched = false;
                _lastPosition = _nullPosition;
                break;
            case TouchPhase::Stationary:
                break;
        }
        return;
    }
    if (n != 2) return;  // three fingers or more mean nothing
    const engine::Touch& second = touches.GetTouch(1);
    Vec3 p1 = ScreenPoint(second);
    // With two fingers the second finger's phase picks the event; the first finger's is consulted
    // only when the second moves.
    switch (second.phase) {
        case TouchPhase::Began:
            OnTouchesBegan(p0, p1);
            break;
        case TouchPhase::Ended:
            OnTouchesEnded(p0);
            break;
        case TouchPhase::Moved:
            if (first.phase == TouchPhase::Ended)
                OnTouchEnded(p1);
            else
                OnTouchesMoved(p0, p1);
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
}

void InputManager::OnTouchBegan(Vec3 position) {
    // A touch already open is not begun again, so listeners get one began until an end or a cancel
    // closes it.
    if (_isTouched) return;
    _isTouched = true;
    _lastPosition = position;
    onTouchBegan.Raise(position);
}

void InputManager::OnTouchMoved(Vec3 position) {
    // The began point counts as last reported, so a move that stays on it raises nothing.
    if (position == _lastPosition) return;
    _lastPosition = position;
    onTouchMoved.Raise(position);
}

void InputManager::OnTouchEnded(Vec3 position) {
    if (!_isTouched) return;
    _isTouched = false;
    _lastPosition = _nullPosition;
    onTouchEnded.Raise(position);
}

void InputManager::OnTouchesBegan(Vec3 pos1, Vec3 pos2) {
    if (pos1 == _lastPosition && pos2 == _secondLastPosition) return;
    _lastPosition = pos1;
    _secondLastPosition = pos2;
    onTouchesBegan.Raise(pos1, pos2);
}

void InputManager::OnTouchesMoved(Vec3 pos1, Vec3 pos2) {
    // Both points must match for the move to be dropped; one finger moving is enough to raise.
    if (pos1 == _lastPosition && pos2 == _secondLastPosition) return;
    _lastPosition = pos1;
    _secondLastPosition = pos2;
    onTouchesMoved.Raise(pos1, pos2);
}

void InputManager::OnTouchesEnded(Vec3 position) {
    // The second position doubles as the open flag for the pair: it is cleared here, so a repeated
    // end raises nothing.
    if (_secondLastPosition == _nullPosition) return;
    _secondLastPosition = _nullPosition;
    onTouchesEnded.Raise(position);
}

}  // namespace game
