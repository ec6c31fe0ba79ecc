/*
 * Browser events change the entries of one finger list between frames, and NextFrame turns that
 * list into the touches of one frame. An event finds its finger by browser key, while the game
 * sees a small id that stays taken until the finger's last phase has been reported. Released and
 * cancelled fingers therefore stay listed until NextFrame has emitted their end and erased them.
 */
#include "engine/platform/web_touch_source.h"

#include <algorithm>

namespace engine {

WebTouchSource::Finger* WebTouchSource::Live(int key) {
    // The newest finger with this key that has not been let go: browsers reuse ids.
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->key == key && !it->isReleased && !it->isCancelled) return &*it;
    return nullptr;
}

// Ended fingers still waiting to be reported count as taken, so two touches in one frame never
// share an id. With 0 and 2 taken, the result is 1.
int WebTouchSource::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool isTaken = std::any_of(fingers_.begin(), fingers_.end(),
                                   [id](const Finger& f) { return f.fingerId == id; });
        if (!isTaken) return id;
    }
}

int WebTouchSource::FingersDown() const {
    return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return !f.isReleased && !f.isCancelled;
    }));
}

void WebTouchSource::OnPress(int key, Vec2 position) {
    if (Finger* old = Live(key)) old->isCancelled = true;  // a press we never saw end
    // Waiting fingers count towards the limit too. A press beyond it is dropped, and its later
    // moves and release find no live finger and do nothing.
    if (static_cast<int>(fingers_.size()) >= kMaxFingers) return;
    Finger f;
    f.key = key;
    f.fingerId = FreeFingerId();
    f.beganAt = position;
    f.position = position;
    f.lastEmitted = position;
    fingers_.push_back(f);
}

void WebTouchSource::OnMove(int key, Vec2 position) {
    if (Finger* f = Live(key)) f->position = position;
}

void WebTouchSource::OnRelease(int key, Vec2 position) {
    if (Finger* f = Live(key)) {
        f->position = position;
        f->isReleased = true;
    }
}

void WebTouchSource::OnCancel(int key) {
    if (Finger* f = Live(key)) f->isCancelled = true;
}

void WebTouchSource::CancelAll() {
    // A finger already released keeps its Ended.
    for (Finger& f : fingers_)
        if (!f.isReleased) f.isCancelled = true;
}

void WebTouchSource::NextFrame(TouchInput& input) {
    frame_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        if (!f.hasBegun) {
            // Began where the finger came down; later moves show on the next frame.
            f.hasBegun = true;
            f.lastEmitted = f.beganAt;
            t.position = f.beganAt;
            t.phase = TouchPhase::Began;
        } else {
            t.position = f.position;
            // Moves between two frames merge: last emitted at x 10, then moved to 14 and 19, gives
            // a delta of 9.
            t.deltaPosition = f.position - f.lastEmitted;
            f.lastEmitted = f.position;
            if (f.isCancelled)
                t.phase = TouchPhase::Cancelled;
            else if (f.isReleased)
                t.phase = TouchPhase::Ended;
            else
                t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            f.isOver = f.isCancelled || f.isReleased;
        }
        frame_.push_back(t);
    }
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.isOver; }),
        fingers_.end());
    // The list is in press order, which differs from id order once a later press reuses a low id.
    std::sort(frame_.begin(), frame_.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    input.SetFrameTouches(frame_);
}

}  // namespace engine
