/*
 * Both overloads share one template that tweens a float from the label's current alpha and writes
 * it back with the red, green and blue read at the start. Colour changes made to the label during
 * the fade are therefore overwritten.
 */
#include "game/core/text_fade_tween.h"

#include "engine/scene/scene.h"

namespace game {

namespace {

template <class Label>
engine::TweenHandle Fade(Label& label, float to, float time) {
    engine::Scene* scene = label.GetScene();
    if (!scene) return {};
    const engine::Color start = label.color;
    // The label alone may be destroyed while its object lives on.
    engine::Ref<Label> target(&label);
    return scene->Tweens().Float(label.Owner(), start.a, to, time, [target, start](float alpha) {
        if (Label* l = target.Get()) l->color = engine::Color(start.r, start.g, start.b, alpha);
    });
}

}  // namespace

engine::TweenHandle FadeTextAlpha(engine::TextLabel& label, float to, float time) {
    return Fade(label, to, time);
}

engine::TweenHandle FadeTextAlpha(engine::Text& label, float to, float time) {
    return Fade(label, to, time);
}

}  // namespace game
