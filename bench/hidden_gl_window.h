#pragma once
// What the frame benchmarks share: one hidden window (and GL context) for every run,
// and the median of the timed frames.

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

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace bench
