#pragma once
// What the frame benchmarks share: one hidden window (and GL context) for every run,
// one shown window of a phone's size, and the median of the timed frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/platform/gl_window.h"

namespace bench {

// False (the benchmark skipped with the reason) when no window can be opened.
inline bool EnsureHiddenGlWindow(benchmark::State& state) {
    static engine::GlWindow window;
    if (window.IsOpen()) return true;
    engine::GlWindowDesc desc;
    desc.isVisible = false;
    desc.width = desc.height = 64;
    desc.samples = 0;
    if (window.Open(desc)) return true;
    state.SkipWithError(window.ErrorMessage().c_str());
    return false;
}

inline constexpr int kPhoneWidth = 1080, kPhoneHeight = 1920;  // the headless game's screen

// One shown window of the phone's size for every run: what a player's frame goes
// through includes handing the picture to the window system. Null (the benchmark
// skipped with the reason) when it cannot be opened at that size.
inline engine::GlWindow* PhoneWindow(benchmark::State& state) {
    static engine::GlWindow window;
    if (!window.IsOpen()) {
        engine::GlWindowDesc desc;
        desc.width = kPhoneWidth;
        desc.height = kPhoneHeight;
        desc.isResizable = false;
        desc.samples = 0;
        if (!window.Open(desc)) {
            state.SkipWithError(window.ErrorMessage().c_str());
            return nullptr;
        }
        // As fast as it goes: the frame's own cost, not the display's rate.
        window.SetSwapInterval(0);
    }
    int w = 0, h = 0;
    window.FramebufferSize(w, h);
    if (w != kPhoneWidth || h != kPhoneHeight) {
        state.SkipWithError("the display is too small for a 1080 x 1920 window");
        return nullptr;
    }
    return &window;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace bench
