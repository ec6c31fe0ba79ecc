/*
 * Synthesises the background loop from note tables and encodes it. Each voice is a function of the
 * time since its note began, and BuildMusicTrack adds them all to one looping mix, where tails
 * past the last bar land on the first. The mix is then scaled and encoded once. Nothing depends on
 * a clock or an outside random source, so the same build gives the same samples.
 */
#include "tools/asset_baker/audio/music_track.h"

#include <cmath>

#include "tools/asset_baker/audio/envelopes.h"
#include "tools/asset_baker/audio/mix_buffer.h"
#include "tools/asset_baker/audio/noise_source.h"
#include "tools/asset_baker/audio/ogg_vorbis_writer.h"
#include "tools/asset_baker/audio/resonant_filter.h"

namespace baker {

namespace {

constexpr int kRate = kMusicSampleRate;
// Seconds per beat: 60 / 96 = 0.625.
constexpr float kBeat = 60.0f / kMusicBeatsPerMinute;

// `beat` counts from the start of the loop, not of the bar, and runs from 0 to below 16.
struct Note {
    float beat;
    float beats;
    float midi;
};

struct Chord {
    float bass;
    float tones[3];
};

// C, Am, F, G.
constexpr Chord kChords[kMusicBars] = {
    {36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};

// Eighth-note melody over the four bars, leading back to its start.
constexpr Note kMelody[] = {
    {0.0f, 1.0f, 76},  {1.0f, 1.0f, 79},  {2.0f, 0.5f, 81},  {2.5f, 0.5f, 79},  {3.0f, 1.0f, 76},
    {4.0f, 1.0f, 72},  {5.0f, 1.0f, 76},  {6.0f, 0.5f, 74},  {6.5f, 0.5f, 72},  {7.0f, 1.0f, 69},
    {8.0f, 1.0f, 69},  {9.0f, 1.0f, 72},  {10.0f, 0.5f, 74}, {10.5f, 0.5f, 72}, {11.0f, 1.0f, 69},
    {12.0f, 1.0f, 67}, {13.0f, 1.0f, 71}, {14.0f, 1.0f, 74}, {15.0f, 1.0f, 74}};

float Bass(float t, float frequency) {
    const float w = kTwoPi * frequency * t;
    // The pluck alone is still at about 3% after 1.2 seconds, so the second envelope brings it to
    // zero over the last 0.05. Its 1.2 must match the length given to Add, or the note is cut off
    // with a click.
    return PluckEnvelope(t, 0.01f, 0.35f) * (std::sin(w) + 0.3f * std::sin(2.0f * w)) *
           PadEnvelope(t, 0.001f, 0.05f, 1.2f);
}

float Pad(float t, float frequency, float length) {
    float sum = 0.0f;
    // Two copies 0.6% apart drift in and out of phase; at 262 Hz they beat about 1.6 times a
    // second.
    for (float detune : {0.997f, 1.003f}) {
        const float w = kTwoPi * frequency * detune * t;
        sum += std::sin(w) + std::sin(3.0f * w) / 9.0f;
    }
    return 0.5f * sum * PadEnvelope(t, 0.35f, 0.45f, length);
}

float BellVoice(float t, float frequency, float length) {
    const float w = kTwoPi * frequency * t;
    // The inner sine bends the phase and dies away within a fraction of a second, so a note starts
    // bright and settles to a nearly pure sine.
    const float body = std::sin(w + 0.8f * std::sin(2.0f * w) * std::exp(-t / 0.15f));
    return body * PluckEnvelope(t, 0.006f, 0.45f) * PadEnvelope(t, 0.001f, 0.1f, length);
}

}  // namespace

float MusicLoopSeconds() {
    // 4 bars x 4 beats x 0.625 = 10 seconds, which is 220500 samples.
    return kMusicBars * 4 * kBeat;
}

size_t MusicLoopSamples() {
    return static_cast<size_t>(std::lround(MusicLoopSeconds() * kRate));
}

BakedFile BuildMusicTrack(std::string& error) {
    MixBuffer mix(MusicLoopSeconds(), kRate, true);
    const float bar = 4.0f * kBeat;
    for (int b = 0; b < kMusicBars; ++b) {
        const Chord& chord = kChords[b];
        for (float beat : {0.0f, 1.5f, 2.0f, 3.5f}) {
            // The second bass note of each bar is a fifth (7 semitones) above the root.
            const float f = NoteFrequency(chord.bass + (beat == 1.5f ? 7.0f : 0.0f));
            mix.Add(b * bar + beat * kBeat, 1.2f, [=](float t) { return 0.55f * Bass(t, f); });
        }
        for (float tone : chord.tones) {
            const float f = NoteFrequency(tone);
            // Each chord rings 0.3 seconds into the next; the last one wraps into the first bar.
            mix.Add(b * bar, bar + 0.3f, [=](float t) { return 0.12f * Pad(t, f, bar + 0.3f); });
        }
    }
    for (const Note& note : kMelody) {
        const float f = NoteFrequency(note.midi);
        const float length = note.beats * kBeat + 0.6f;
        mix.Add(note.beat * kBeat, length,
                [=](float t) { return 0.32f * BellVoice(t, f, length); });
    }
    // Shaker on the off-beats.
    NoiseSource noise(404);
    ResonantFilter filter(0.4f);
    for (int i = 0; i < kMusicBars * 4; ++i) {
        // Noise and filter are captured by reference, so their state runs on from hit to hit and
        // no two hits are the same burst. The order of these calls is therefore part of the sound.
        mix.Add((i + 0.5f) * kBeat, 0.08f, [&](float t) {
            return 0.05f * filter.Step(noise.Next(), 6000.0f, kRate) *
                   PluckEnvelope(t, 0.002f, 0.02f) * PadEnvelope(t, 0.001f, 0.02f, 0.08f);
        });
    }
    mix.Normalise(0.6f);
    const VorbisSettings settings{kRate, kMusicQuality, StreamSerialFor("music")};
    BakedFile file{"Audio/music.ogg", EncodeOggVorbis(mix.Samples(), settings, error)};
    // A successful encode leaves `error` as it was, so callers must pass it in empty.
    if (!error.empty()) error = file.path + ": " + error;
    return file;
}

}  // namespace baker
