// What the GL driver's primitives cost over a shown 1080 x 1920 window: a clear, a
// full-screen quad (flat, vertex colours, textured nearest or linear, blended),
// framebuffer blits (same size, and half size stretched) and the swap alone. The floor
// a frame's passes are judged against under software GL. Needs a display (run through
// tests/engine/gfx/run_with_display.sh); pin it (taskset) to read a two-core figure.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/hidden_gl_window.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/shader_program.h"
#include "engine/platform/gl_window.h"

namespace {

using namespace engine;

// Taken from the size PhoneWindow insists on: it skips the benchmark when the framebuffer differs,
// so viewports and blits of kWidth x kHeight cover the window exactly.
constexpr int kWidth = bench::kPhoneWidth, kHeight = bench::kPhoneHeight;

// One vertex stage serves all three programs. Positions are already in clip space, and vUv is
// derived from them: x = -1 gives 0, x = 1 gives 1, so a texture spans the whole quad once.
const char* const kVertex = R"(
in vec2 aPosition;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
const char* const kFlat = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";
const char* const kVertexColor = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
const char* const kTextured = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

// The GL objects every case shares, made once.
struct Fixture {
    ShaderProgram flat, vertexColor, textured;
    // A non-zero vao doubles as the sign that Make has got past the shaders; the attribute layout
    // is recorded in it, so drawing needs only this one bind.
    unsigned vao = 0, buffer = 0;
    unsigned smallTexture = 0, halfTexture = 0;
    // half is drawn into by BM_Quad and read by BM_Blit; full is only a blit source. Their
    // contents don't matter, only the cost of moving them.
    RenderTarget half, full;

    // Needs a current GL context, so Shared opens the window first. When a shader fails to build,
    // vao is still 0 and the next case tries again.
    bool Make() {
        if (vao) return true;
        if (!flat.Build("Flat", kVertex, kFlat) ||
            !vertexColor.Build("VertexColor", kVertex, kVertexColor) ||
            !textured.Build("Textured", kVertex, kTextured))
            return false;
        // Four corners of x, y, r, g, b, a, going round from bottom left, the order a triangle fan
        // needs to cover the window with two triangles.
        const float quad[] = {-1, -1, 0.2f, 0.4f, 0.8f, 1, 1,  -1, 0.3f, 0.5f, 0.9f, 1,
                              1,  1,  0.9f, 0.9f, 1.0f, 1, -1, 1,  0.6f, 0.8f, 0.9f, 1};
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        // A bound attribute location takes effect only at the next link, so each program is linked
        // again after Build. All three then agree on 0 and 1, and the single vertex array fits
        // them all.
        for (ShaderProgram* p : {&flat, &vertexColor, &textured}) {
            glBindAttribLocation(p->Id(), 0, "aPosition");
            glBindAttribLocation(p->Id(), 1, "aColor");
            glLinkProgram(p->Id());
        }
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        // Six floats make a stride of 24 bytes; the colour starts after the two position floats,
        // at byte 8.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        smallTexture = MakeTexture(64, 64);
        halfTexture = MakeTexture(kWidth / 2, kHeight / 2);
        return half.Create(kWidth / 2, kHeight / 2, 0) && full.Create(kWidth, kHeight, 0);
    }

    // Leaves the new texture bound and sets no filter. With only level 0 filled, GL's default
    // mipmapped minifying filter would make it incomplete, so BM_Quad sets both filters before
    // drawing.
    static unsigned MakeTexture(int w, int h) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
        // The cast wraps at 256 (byte 37 gives 259, stored as 3), so colour and alpha vary from
        // texel to texel.
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 7);
        unsigned id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }
};

// The window comes first because its context must exist before the fixture makes GL objects. A
// null window means the benchmark is already skipped, and callers return before any GL call.
Fixture& Shared(benchmark::State& state, GlWindow*& window) {
    static Fixture fixture;
    window = bench::PhoneWindow(state);
    if (window && !fixture.Make()) state.SkipWithError("the fixture's shaders failed");
    return fixture;
}

// Times `draw` to the end of GL's work, once per iteration; reports the median.
template <class Draw>
void TimeEach(benchmark::State& state, Draw draw) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        draw();
        // GL may queue commands and return at once; without waiting here the sample would hold
        // little more than the cost of submitting them.
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The median keeps a few slow iterations, such as a first use, from shifting the figure as
    // they would a mean.
    state.counters["median_ms"] = bench::Median(ms);
}

// All cases share one context, so state set by one would carry over to the next. A leftover
// scissor box or blend would change how many pixels are written and what each costs.
void BindWindowFull() {
    RenderTarget::BindWindow();
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void BM_Clear(benchmark::State& state) {
    GlWindow* window = nullptr;
    Shared(state, window);
    if (!window) return;
    BindWindowFull();
    const GLbitfield bits = state.range(0) == 0
                                ? GL_COLOR_BUFFER_BIT
                                : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glClearColor(0.6f, 0.8f, 0.9f, 1.0f);
    TimeEach(state, [&] { glClear(bits); });
    state.SetLabel(state.range(0) == 0 ? "colour" : "colour, depth and stencil");
}
BENCHMARK(BM_Clear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0 flat, 1 flat blended, 2 vertex colours, 3 64x64 texture nearest, 4 linear,
// 5 540x960 texture nearest, 6 linear (a stretch done as a quad), 7 linear blended;
// into the window (range 1 = 0) or a 540 x 960 target (1).
void BM_Quad(benchmark::State& state) {
    GlWindow* window = nullptr;
    Fixture& f = Shared(state, window);
    if (!window) return;
    BindWindowFull();
    const int kind = static_cast<int>(state.range(0));
    const char* labels[] = {"flat",           "flat, blended",          "vertex colours",
                            "64x64 nearest",  "64x64 linear",           "540x960 nearest",
                            "540x960 linear", "540x960 linear, blended"};
    state.SetLabel(labels[kind]);
    const bool isInTarget = state.range(1) != 0;
    // Replaces the full viewport set above: 540 x 960 pixels, a quarter of the window's. Here the
    // 540x960 texture maps one texel to one pixel, while in the window it is stretched twofold
    // each way.
    if (isInTarget) {
        f.half.Bind();
        glViewport(0, 0, kWidth / 2, kHeight / 2);
        state.SetLabel(std::string(labels[kind]) + ", half-size target");
    }
    ShaderProgram& p = kind <= 1 ? f.flat : kind == 2 ? f.vertexColor : f.textured;
    p.Use();
    // Only kind 1 gets an alpha of 0.5; kind 7 blends by the alpha in the texture's own bytes.
    p.Set("uColor", Color{0.6f, 0.8f, 0.9f, kind == 1 ? 0.5f : 1.0f});
    p.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, kind >= 5 ? f.halfTexture : f.smallTexture);
    // Filters belong to the texture object, which the cases share, so each run sets them anew
    // rather than inheriting the last kind's choice.
    GLint filter = kind == 3 || kind == 5 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (kind == 1 || kind == 7) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(f.vao);
    TimeEach(state, [&] { glDrawArrays(GL_TRIANGLE_FAN, 0, 4); });
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    RenderTarget::BindWindow();
}
BENCHMARK(BM_Quad)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 0 full-size target to the window, nearest; 1 the same with depth and stencil too
// (target to target); 2 half size stretched over the window, linear; 3 nearest.
void BM_Blit(benchmark::State& state) {
    GlWindow* window = nullptr;
    Fixture& f = Shared(state, window);
    if (!window) return;
    BindWindowFull();
    const int kind = static_cast<int>(state.range(0));
    const char* labels[] = {"same size to the window, nearest",
                            "same size colour, depth and stencil, target to target",
                            "half size stretched, linear", "half size stretched, nearest"};
    state.SetLabel(labels[kind]);
    // Kept between runs and made only when kind 1 first needs it; the width check stops later runs
    // from making it again.
    static RenderTarget other;
    if (kind == 1 && other.Width() != kWidth) other.Create(kWidth, kHeight, 0);
    TimeEach(state, [&] {
        if (kind == 0) {
            f.full.BlitToWindow();
        } else if (kind == 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, f.full.Framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.Framebuffer());
            // GL accepts only nearest filtering once depth or stencil is among the bits, and their
            // formats must match on both sides, which holds as both targets come from the same
            // Create arguments.
            glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                              GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                              GL_NEAREST);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, f.half.Framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Each source pixel covers 2 x 2 window pixels. Only colour is copied, which is what
            // allows the linear filter.
            glBlitFramebuffer(0, 0, kWidth / 2, kHeight / 2, 0, 0, kWidth, kHeight,
                              GL_COLOR_BUFFER_BIT, kind == 2 ? GL_LINEAR : GL_NEAREST);
        }
    });
    RenderTarget::BindWindow();
}
BENCHMARK(BM_Blit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Swap(benchmark::State& state) {
    GlWindow* window = nullptr;
    Shared(state, window);
    if (!window) return;
    BindWindowFull();
    // PhoneWindow has set the swap interval to 0, so this doesn't time a wait for the display's
    // refresh.
    TimeEach(state, [&] { window->SwapBuffers(); });
}
BENCHMARK(BM_Swap)->Unit(benchmark::kMillisecond)->UseRealTime();

// A same-size copy to the window from a colour buffer of each format, with sRGB
// writes off or on (range 1): whether any of them is copied as plain memory, as a blit
// between two targets of one format is. 0 RGBA8 renderbuffer, 1 RGB8 renderbuffer,
// 2 RGBA8 texture filled as BGRA, 3 RGB8 texture filled as BGRA, 4 RGBA8 texture,
// 5 SRGB8_ALPHA8 texture filled as BGRA, 6 SRGB8_ALPHA8 renderbuffer.
void BM_CopyToWindow(benchmark::State& state) {
    GlWindow* window = nullptr;
    Shared(state, window);
    if (!window) return;
    BindWindowFull();
    const int kind = static_cast<int>(state.range(0));
    const char* labels[] = {
        "RGBA8 renderbuffer",       "RGB8 renderbuffer", "RGBA8 texture as BGRA",
        "RGB8 texture as BGRA",     "RGBA8 texture",     "SRGB8_ALPHA8 texture as BGRA",
        "SRGB8_ALPHA8 renderbuffer"};
    state.SetLabel(labels[kind]);
    // color names a renderbuffer or a texture depending on kind; the test that picks the delete
    // call at the end must match the one that creates it.
    unsigned fb = 0, color = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    if (kind <= 1 || kind == 6) {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              kind == 0   ? GL_RGBA8
                              : kind == 1 ? GL_RGB8
                                          : GL_SRGB8_ALPHA8,
                              kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // The null pointer allocates storage without filling it, so BGRA or RGBA here converts no
        // data; it can only influence the layout the driver picks.
        glTexImage2D(GL_TEXTURE_2D, 0,
                     kind == 3   ? GL_RGB8
                     : kind == 5 ? GL_SRGB8_ALPHA8
                                 : GL_RGBA8,
                     kWidth, kHeight, 0, kind == 4 ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        state.SkipWithError("incomplete");
        return;
    }
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    // Gives the source defined contents before timing starts, and before sRGB writes are switched
    // on, so the clear is the same for both values of range 1.
    glClear(GL_COLOR_BUFFER_BIT);
    if (state.range(1)) glEnable(GL_FRAMEBUFFER_SRGB);
    TimeEach(state, [&] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    });
    // Switched off again because the context outlives this run and later cases would otherwise
    // write with sRGB conversion.
    glDisable(GL_FRAMEBUFFER_SRGB);
    RenderTarget::BindWindow();
    // The queries below read the bound framebuffer, and GL_BACK_LEFT is valid only for the
    // window's own, hence BindWindow first. A query that fails leaves -1, which can't be mistaken
    // for a window with 0 alpha bits.
    GLint alpha = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    state.counters["window_alpha_bits"] = alpha;
    GLint encoding = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    state.counters["window_srgb"] = encoding == GL_SRGB;
    glDeleteFramebuffers(1, &fb);
    if (kind <= 1 || kind == 6)
        glDeleteRenderbuffers(1, &color);
    else
        glDeleteTextures(1, &color);
}
BENCHMARK(BM_CopyToWindow)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
