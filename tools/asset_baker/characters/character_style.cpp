/*
 * Builds two presets of a character's look, each a default-constructed CharacterStyle with some
 * fields overwritten, so a field that neither function sets has the same value in both.
 */
#include "tools/asset_baker/characters/character_style.h"

namespace baker {

// Sets only the name and shader, so the struct's defaults are this look: changing one alters this
// style, but alters ToonStyle only where that has no value of its own.
CharacterStyle NaturalStyle() {
    CharacterStyle style;
    style.name = "abby";
    style.shader = "Standard";
    return style;
}

// Rounder head, brighter colours, big eyes, a button nose and spiky bangs.
CharacterStyle ToonStyle() {
    CharacterStyle style;
    style.name = "abby_toon";
    style.shader = "Toon";
    style.outlineWidth = 0.015f;
    style.headRadii = {0.98f, 0.97f, 0.95f};
    style.chinNarrowing = 0.1f;
    style.cheekFullness = 0.05f;
    style.skin = {1.0f, 0.84f, 0.74f};
    style.blush = {1.0f, 0.62f, 0.66f};
    style.hair = {0.55f, 0.3f, 0.16f};
    style.lips = {0.93f, 0.36f, 0.42f};
    style.brows = {0.3f, 0.16f, 0.1f};
    style.iris = {0.2f, 0.42f, 0.75f};
    style.lid = {0.98f, 0.78f, 0.68f};
    style.eyeRadius = 0.165f;
    style.irisAngleDegrees = 40.0f;
    style.pupilAngleDegrees = 20.0f;
    style.lash = {0.14f, 0.08f, 0.08f};
    style.lidOpenDegrees = 32.0f;
    style.lashDegrees = 10.0f;
    style.lidLowerDegrees = 126.0f;
    style.hairlinePitchDegrees = 31.0f;
    style.fringeWave = 0.16f;
    style.fringeScallops = 7;
    style.hasBun = false;
    style.noseSize = 0.7f;
    style.lipWidth = 0.19f;
    style.browThickness = 0.026f;
    // Eye and brow share a first value of 24 and differ by 22 in the second, so change both
    // together to keep them lined up.
    style.eye = {24.0f, 0.0f};
    style.brow = {24.0f, 22.0f};
    style.nose = {0.0f, -12.0f};
    style.mouth = {0.0f, -30.0f};
    return style;
}

}  // namespace baker
