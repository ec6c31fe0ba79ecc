#pragma once
// FadeTextAlpha: tweens a text label's alpha to `to` over `time` seconds, keeping
// the colour it had when the fade was asked for. The handle lets the caller set the
// curve, a delay or a completion callback. No scene: an empty handle.

#include "engine/render/text_label.h"
#include "engine/time/tween.h"
#include "engine/ui/text.h"

namespace game {

engine::TweenHandle FadeTextAlpha(engine::TextLabel& label, float to, float time);
engine::TweenHandle FadeTextAlpha(engine::Text& label, float to, float time);

}  // namespace game
