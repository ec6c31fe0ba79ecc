#pragma once
// Envelopes and pitch helpers for the baked sounds: how loud a voice is over time and
// which frequency a note has. The voices themselves live with the sounds.

namespace baker {

inline constexpr float kTwoPi = 6.28318530718f;

// 0 -> 1 over attack seconds, then exponential fall with the given time constant.
float PluckEnvelope(float t, float attack, float decay);
// Linear attack, hold at 1, linear release ending at `length`: 0 outside.
float PadEnvelope(float t, float attack, float release, float length);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

}  // namespace baker
