/*
 * Builds short effects by adding voices, plain functions of time, into a non-looping mix and
 * handing the mix to one shared step that levels, encodes and names it. Several voices carry state
 * from sample to sample (noise, filter memory, a running phase), so they count on being called
 * once per sample in time order. Seeds and stream serials are fixed, which keeps the output
 * repeatable. The first encoding error ends the run and discards the sounds already made.
 */
#include "tools/asset_baker/audio/sound_set.h"

#include <cmath>
#include <string>

#include "tools/asset_baker/audio/envelopes.h"
#include "tools/asset_baker/audio/mix_buffer.h"
#include "tools/asset_baker/audio/noise_source.h"
#include "tools/asset_baker/audio/ogg_vorbis_writer.h"
#include "tools/asset_baker/audio/resonant_filter.h"

namespace baker {

namespace {

// Voices that advance a phase or filter per sample use this rate, so it must stay the rate their
// mix is created with, or their pitch shifts.
constexpr int kRate = kEffectSampleRate;
constexpr float kEffectPeak = 0.8f;

// An empty file (with `error` set) when the encoder refuses; the baker reports it.
BakedFile Ogg(const std::string& name, MixBuffer& mix, std::string& error) {
    // Levelling comes before encoding, so the gains inside the voices only set the balance within
    // one sound, not its final loudness.
    mix.Normalise(kEffectPeak);
    const VorbisSettings settings{mix.SampleRate(), kEffectQuality, StreamSerialFor(name)};
    BakedFile file{"Audio/" + name + ".ogg", EncodeOggVorbis(mix.Samples(), settings, error)};
    // The path goes in front because the caller adds just "could not encode " and relies on this
    // text to name the file.
    if (!error.empty()) error = file.path + ": " + error;
    return file;
}

// Air rushing past: band-passed noise whose centre sweeps up, with a faint rising tone.
BakedFile Shoot(std::string& error) {
    MixBuffer mix(0.42f, kRate, false);
    NoiseSource noise(101);
    ResonantFilter filter(0.5f);
    // Noise and filter are captured by reference, so both carry on from one sample to the next.
    mix.Add(0.0f, 0.42f, [&](float t) {
        // Runs from 500 Hz to 4000 Hz, slowly at first: halfway, at 0.21 s, it is about 500 + 3500
        // * 0.354 = 1737 Hz.
        const float sweep = 500.0f + 3500.0f * std::pow(t / 0.42f, 1.5f);
        // Half a sine over warped time: zero at both ends, so there is no click, and loudest
        // early, at about 0.13 s.
        const float env = std::sin(3.14159265f * std::pow(t / 0.42f, 0.6f));
        return filter.Step(noise.Next(), sweep, kRate) * env;
    });
    mix.Add(0.0f, 0.42f, [](float t) {
        // This is the integral of a frequency of 220 + 1200t Hz, ending at 724 Hz. Multiplying
        // that moving frequency by t instead would sweep too fast.
        const float phase = kTwoPi * (220.0f * t + 600.0f * t * t);
        return 0.08f * std::sin(phase) * PadEnvelope(t, 0.1f, 0.2f, 0.42f);
    });
    return Ogg("shoot", mix, error);
}

// A soft pop: a quick falling sine over a short, dull squelch.
BakedFile Stick(std::string& error) {
    MixBuffer mix(0.2f, kRate, false);
    mix.Add(0.0f, 0.2f, [phase = 0.0f](float t) mutable {
        // Summing the phase step by step keeps the wave continuous while the pitch falls from 590
        // Hz toward 170 Hz; after 0.03 s it is near 325 Hz.
        phase += kTwoPi * (170.0f + 420.0f * std::exp(-t / 0.03f)) / kRate;
        return std::sin(phase) * PluckEnvelope(t, 0.003f, 0.05f);
    });
    NoiseSource noise(202);
    ResonantFilter filter(1.2f);
    mix.Add(0.0f, 0.08f, [&](float t) {
        // The band-pass result is dropped on purpose; the call is needed to advance the filter
        // before LowPass() is read.
        filter.Step(noise.Next(), 900.0f, kRate);
        return 0.4f * filter.LowPass() * PluckEnvelope(t, 0.002f, 0.02f);
    });
    return Ogg("stick", mix, error);
}

// The overtone at 2.76 times the pitch is not a whole multiple, which gives the metallic ring. Its
// additional decay makes it fade sooner than the fundamental.
float Bell(float t, float frequency, float decay) {
    const float env = PluckEnvelope(t, 0.002f, decay);
    return env * (std::sin(kTwoPi * frequency * t) +
                  0.35f * std::sin(kTwoPi * frequency * 2.76f * t) * std::exp(-t / 0.08f));
}

// Two bright bell notes a fifth apart.
BakedFile Star(std::string& error) {
    MixBuffer mix(0.8f, kRate, false);
    mix.Add(0.0f, 0.8f, [](float t) { return Bell(t, 1318.5f, 0.22f); });
    // Starts 0.09 s in and lasts 0.71 s, which ends exactly with the 0.8 s buffer.
    mix.Add(0.09f, 0.71f, [](float t) { return Bell(t, 1975.5f, 0.25f); });
    return Ogg("star", mix, error);
}

// Overtones at exactly two and three times the pitch blend into one soft tone, unlike the clang of
// Bell.
float Chime(float t, float frequency, float decay) {
    const float env = PluckEnvelope(t, 0.005f, decay);
    const float w = kTwoPi * frequency * t;
    return env * (std::sin(w) + 0.25f * std::sin(2.0f * w) + 0.1f * std::sin(3.0f * w));
}

// Up a major arpeggio, landing on a held top note.
BakedFile Success(std::string& error) {
    MixBuffer mix(1.2f, kRate, false);
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float decay = i == 3 ? 0.35f : 0.16f;
        const float f = NoteFrequency(notes[i]);
        // Notes start 0.11 s apart and each rings to the end of the buffer, so their tails
        // overlap: the last starts at 0.33 s and has 0.87 s left.
        mix.Add(0.11f * i, 1.2f - 0.11f * i, [=](float t) { return Chime(t, f, decay); });
    }
    return Ogg("success", mix, error);
}

// A brassy sound whose brightness opens and closes ("wah") as the pitch sinks.
float Wah(float t, float length, float fromHz, float toHz, float& phase) {
    // The caller owns the phase, starts it at zero and keeps one per note; sharing it between
    // notes would carry the wave position over.
    const float progress = t / length;
    const float vibrato = 1.0f + 0.012f * std::sin(kTwoPi * 5.5f * t) * progress;
    phase += kTwoPi * (fromHz + (toHz - fromHz) * progress) * vibrato / kRate;
    // Peaks at 31% of the note, is back to zero at 62.5% and stays there, because the min stops
    // the sine from going negative.
    const float brightness = std::sin(3.14159265f * std::min(1.0f, progress * 1.6f));
    float sum = 0.0f;
    for (int n = 1; n <= 8; ++n) {
        // Brightness sets how fast the harmonics fall off: the eighth is scaled by about 0.57 / 8
        // when fully open but 0.002 / 8 when closed.
        sum += std::sin(n * phase) / n * std::exp(-n * (1.1f - brightness) * 0.7f);
    }
    return sum * PadEnvelope(t, 0.03f, 0.12f, length);
}

BakedFile Fail(std::string& error) {
    MixBuffer mix(1.05f, kRate, false);
    mix.Add(0.0f, 0.34f,
            [phase = 0.0f](float t) mutable { return Wah(t, 0.34f, 330.0f, 318.0f, phase); });
    // Starts 0.02 s after the first note ends, so the two are heard apart, and finishes at 1.04 s,
    // just inside the buffer.
    mix.Add(0.36f, 0.68f,
            [phase = 0.0f](float t) mutable { return Wah(t, 0.68f, 311.0f, 220.0f, phase); });
    return Ogg("fail", mix, error);
}

// A short tick: a damped high sine with a touch of noise on the front.
BakedFile Button(std::string& error) {
    MixBuffer mix(0.07f, kRate, false);
    mix.Add(0.0f, 0.07f, [](float t) {
        return std::sin(kTwoPi * 1500.0f * t) * PluckEnvelope(t, 0.001f, 0.012f);
    });
    NoiseSource noise(303);
    mix.Add(0.0f, 0.01f,
            [&](float t) { return 0.3f * noise.Next() * PluckEnvelope(t, 0.0005f, 0.002f); });
    return Ogg("button", mix, error);
}

}  // namespace

std::vector<BakedFile> BuildSoundEffects(std::string& error) {
    std::vector<BakedFile> files;
    // Deducing one type for the list needs all builders to share a signature. The order here is
    // the order of the returned files.
    for (auto build : {Shoot, Stick, Star, Success, Fail, Button}) {
        files.push_back(build(error));
        if (!error.empty()) return {};
    }
    return files;
}

}  // namespace baker
