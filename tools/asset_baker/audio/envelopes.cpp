/*
 * Computes loudness and pitch as plain functions of their arguments, with no state between calls.
 */
#include "tools/asset_baker/audio/envelopes.h"

#include <algorithm>
#include <cmath>

namespace baker {

float PluckEnvelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float PadEnvelope(float t, float attack, float release, float length) {
    if (t <= 0.0f || t >= length) return 0.0f;
    // The lowest of the three lines wins, so a note shorter than attack plus release may never
    // reach 1.
    return std::min({1.0f, t / attack, (length - t) / release});
}

float NoteFrequency(float midiNote) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

}  // namespace baker
