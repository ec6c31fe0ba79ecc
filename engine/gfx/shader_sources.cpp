/*
 * Holds the GLSL text of the built-in shaders, without a #version line. The shared lit code is a
 * macro rather than a constant so that the compiler can join its string literals with the raw
 * string after it. A vertex shader's outputs must match the inputs of each fragment shader paired
 * with it by name and type, and its own inputs must keep the names ShaderProgram binds to fixed
 * slots. The two lit fragment shaders compute in linear light and convert with ToDisplay at the
 * end; the others write their colours as given.
 */
#include "engine/gfx/shader_sources.h"

namespace engine::shader_sources {

namespace {
// Shared by the lit fragment shaders: HSV shift, gamma, shadow lookup, light terms.
#define FACESLING_LIT_COMMON                                                               \
    "in vec3 vWorldPos;\n"                                                                 \
    "in vec3 vNormal;\n"                                                                   \
    "in vec2 vUv;\n"                                                                       \
    "in vec4 vColor;\n"                                                                    \
    "in vec4 vLightPos;\n"                                                                 \
    "out vec4 fragColor;\n"                                                                \
    "uniform vec4 uColor;\n"                                                               \
    "uniform sampler2D uMainTex;\n"                                                        \
    "uniform vec3 uHsv;\n"                                                                 \
    "uniform vec3 uLightDir;\n"                                                            \
    "uniform vec3 uLightColor;\n"                                                          \
    "uniform vec3 uAmbient;\n"                                                             \
    "uniform vec3 uCameraPos;\n"                                                           \
    "uniform sampler2DShadow uShadowMap;\n"                                                \
    "uniform int uReceiveShadows;\n"                                                       \
    "uniform float uShadowStrength;\n"                                                     \
    "uniform vec2 uShadowTexel;\n"                                                         \
    "uniform float uGlossiness;\n"                                                         \
    "uniform float uSpecular;\n"                                                           \
    "uniform int uHasTexture;\n"                                                           \
    "uniform vec3 uAlbedo;\n"                                                              \
    "vec3 RgbToHsv(vec3 c) {\n"                                                            \
    "    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"                               \
    "    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));\n"              \
    "    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));\n"              \
    "    float d = q.x - min(q.w, q.y);\n"                                                 \
    "    float e = 1.0e-10;\n"                                                             \
    "    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);\n"       \
    "}\n"                                                                                  \
    "vec3 HsvToRgb(vec3 c) {\n"                                                            \
    "    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);\n"      \
    "    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);\n"                    \
    "}\n"                                                                                  \
    "vec3 ApplyHsv(vec3 c) {\n"                                                            \
    "    if (uHsv == vec3(0.0, 1.0, 1.0)) return c;\n"                                     \
    "    vec3 hsv = RgbToHsv(c);\n"                                                        \
    "    hsv.x = fract(hsv.x + uHsv.x);\n"                                                 \
    "    hsv.y = clamp(hsv.y * uHsv.y, 0.0, 1.0);\n"                                       \
    "    hsv.z = hsv.z * uHsv.z;\n"                                                        \
    "    return HsvToRgb(hsv);\n"                                                          \
    "}\n"                                                                                  \
    "vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"                \
    "vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }\n"         \
    "float ShadowFactor(vec3 n, vec3 l) {\n"                                               \
    "    if (uReceiveShadows == 0) return 1.0;\n"                                          \
    "    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;\n"                              \
    "    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)\n"        \
    "        return 1.0;\n"                                                                \
    "    // Tuned on a 1024-texel map; a coarser map's texels span more depth.\n"          \
    "    float bias = max(0.004 * (1.0 - dot(n, l)), 0.0015) * uShadowTexel.x * 1024.0;\n" \
    "    // Four bilinear compares half a texel apart: a soft 3x3-texel filter.\n"         \
    "    vec2 o = 0.5 * uShadowTexel;\n"                                                   \
    "    float z = p.z - bias;\n"                                                          \
    "    float sum = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z))\n"              \
    "              + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z))\n"               \
    "              + texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z))\n"               \
    "              + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z));\n"               \
    "    return mix(1.0, sum * 0.25, uShadowStrength);\n"                                  \
    "}\n"                                                                                  \
    "vec3 FacingNormal(vec3 toEye) {\n"                                                    \
    "    vec3 n = normalize(vNormal);\n"                                                   \
    "    return dot(n, toEye) < 0.0 ? -n : n;\n"                                           \
    "}\n"                                                                                  \
    "vec3 Ambient(vec3 n) { return uAmbient * (0.8 + 0.2 * n.y); }\n"                      \
    "// Untextured: the colour is the same at every pixel, so the CPU shifts it\n"         \
    "// and makes it linear once (uAlbedo) instead of each pixel doing so.\n"              \
    "vec3 Albedo(out vec4 base) {\n"                                                       \
    "    if (uHasTexture == 0) {\n"                                                        \
    "        base = uColor * vColor;\n"                                                    \
    "        return uAlbedo;\n"                                                            \
    "    }\n"                                                                              \
    "    base = uColor * texture(uMainTex, vUv) * vColor;\n"                               \
    "    return ToLinear(ApplyHsv(base.rgb));\n"                                           \
    "}\n"
}  // namespace

// Texture coordinates are scaled first and then offset: with uTexScale (0.5, 0.5) and uTexOffset
// (0.5, 0), aUv (1, 1) becomes (1, 0.5). The normal goes through mat3, which drops any
// translation, and is passed on at whatever length it has, because interpolation would change the
// length anyway; FacingNormal normalizes it per pixel. The length test before the lift keeps a
// zero normal away from normalize, whose result would be undefined. The lift moves only the shadow
// lookup in vLightPos, never the drawn position.
const char* const kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uTexScale + uTexOffset;
    vColor = aColor;
    // Looked up a little off the surface, along its normal: a curved surface then never
    // finds its own texels in the map in front of itself.
    vec3 lift = dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) * uShadowNormalOffset : vec3(0.0);
    vLightPos = uLightViewProj * vec4(world.xyz + lift, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Diffuse plus a half-vector highlight, both scaled by the shadow. uLightDir points away from the
// light and must have unit length, as it is not normalized here. Ambient ranges from 0.6 of
// uAmbient for a normal facing down to 1.0 for one facing up. ShadowFactor treats points outside
// the map as lit. On a 1024-texel map its bias is 0.003 when dot(n, l) is 0.25, and twice that on
// a 512-texel map. If half of the compares pass and uShadowStrength is 0.5, the factor is mix(1,
// 0.5, 0.5) = 0.75. Alpha comes from the base colour alone, so lighting does not change it.
const char* const kStandardFragment = FACESLING_LIT_COMMON R"(
void main() {
    vec4 base;
    vec3 albedo = Albedo(base);
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    vec3 n = FacingNormal(toEye);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    // Turned away from the light, the shadow changes nothing: skip its lookups.
    float shadow = 1.0;
    if (diffuse > 0.0) shadow = ShadowFactor(n, l);
    vec3 h = normalize(l + toEye);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), uGlossiness) * uSpecular : 0.0;
    vec3 lit = albedo * (Ambient(n) + uLightColor * diffuse * shadow)
             + uLightColor * highlight * shadow;
    fragColor = vec4(ToDisplay(lit), base.a);
}
)";

// The shadow is multiplied in before the banding, so shadow edges snap to the same steps as the
// shading. With uBands 3 and diffuse 0.5, scaled is 1.5 and band is 1, so banded is mix(0.35,
// 0.75, 1/2) = 0.55; full light gives floor 3, capped to 2, hence 0.75. With uBands 1 the inner
// max keeps the divisor at 1 instead of 0, and lit surfaces get 0.35. The highlight is either on
// or off at 0.5: as the power term does not exceed 1 for a non-negative uGlossiness, a uSpecular
// below 0.5 shows none.
const char* const kToonFragment = FACESLING_LIT_COMMON R"(
uniform float uBands;
void main() {
    vec4 base;
    vec3 albedo = Albedo(base);
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    vec3 n = FacingNormal(toEye);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    if (diffuse > 0.0) diffuse *= ShadowFactor(n, l);
    // Hard steps with a one-pixel-wide blend so band edges do not shimmer. Any light at
    // all lifts a surface to the first step (a soft shade, not the ambient's near-black),
    // and the steps stop short of full light so a face-on skin keeps its colour.
    float scaled = diffuse * uBands;
    float band = min(floor(scaled), uBands - 1.0);
    float edge = fwidth(scaled);
    band = min(band + smoothstep(1.0 - edge, 1.0, fract(scaled)), uBands - 1.0);
    float banded = diffuse > 0.0 ? mix(0.35, 0.75, band / max(uBands - 1.0, 1.0)) : 0.0;
    vec3 h = normalize(l + toEye);
    float highlight = step(0.5, pow(max(dot(n, h), 0.0), uGlossiness) * uSpecular) * 0.25 * diffuse;
    vec3 lit = albedo * (Ambient(n) + uLightColor * banded) + uLightColor * highlight;
    fragColor = vec4(ToDisplay(lit), base.a);
}
)";

// uOutlineWidth is in world units, so under a perspective view the rim gets thinner with distance.
// With width 0.1, a vertex facing the eye moves 0.1 forward and 0.2 back, ending 0.1 behind the
// skin; one on the silhouette moves 0.1 sideways and 0.2 back, so it sticks out past the model.
// Normals must not have zero length, since normalize is undefined for them. uModel and uViewProj
// have to match those of the model's own draw, or the hull would not line up with it.
const char* const kOutlineVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform float uOutlineWidth;
uniform vec3 uCameraPos;
void main() {
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Drawn after the model, only where the model left no stencil mark: the rim. The
    // hull is also pushed away from the eye by twice its width, so where it faces the
    // camera it sits behind the skin and never covers a cheek or a nose in front of it;
    // past the silhouette it still shows.
    vec3 away = normalize(world.xyz - uCameraPos);
    gl_Position = uViewProj * vec4(world.xyz + n * uOutlineWidth + away * (2.0 * uOutlineWidth), 1.0);
}
)";

// The colour skips ToDisplay, so uOutlineColor must already be in display space, unlike the linear
// values the lit shaders work with.
const char* const kOutlineFragment = R"(
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() { fragColor = uOutlineColor; }
)";

// Transforms texture coordinates just as kLitVertex does, so the same offset and scale pick the
// same part of a texture. It reads no normal, so a mesh without one can be drawn with it.
const char* const kUnlitVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uTexScale + uTexOffset;
    vColor = aColor;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// The texture is sampled on every path, so a draw in plain colour needs a white texture bound to
// uMainTex. Round dots expect vUv to run from 0 to 1 across the quad: d is 0 at the centre, 1 at
// the middle of a side and about 1.41 at a corner. At vUv (0.9, 0.5) d is 0.8, smoothstep gives
// 0.5 and the alpha is halved; from d = 1 outwards it is zero, which hides the quad's corners.
const char* const kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uRoundPoints;
out vec4 fragColor;
void main() {
    vec4 c = uColor * texture(uMainTex, vUv) * vColor;
    if (uRoundPoints != 0) {
        // Particles without a texture: soft round dots.
        float d = length(vUv - 0.5) * 2.0;
        c.a *= 1.0 - smoothstep(0.6, 1.0, d);
    }
    fragColor = c;
}
)";

// The normal slot carries no normal here: its x and y are the point's place within the rectangle,
// from 0 to 1, passed on as vLocal. Keeping that apart from aUv lets a shape show any region of a
// texture without disturbing its corners or fill. Fragment shaders that need only vUv can leave
// vLocal unread.
const char* const kUiVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vLocal = aNormal.xy;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Shapes are measured in screen pixels from the centre, with d negative inside and positive
// outside. Coverage is 0.5 on the edge and reaches 1 or 0 about half a pixel to either side, which
// smooths it. The radius is capped at half the shorter side: a 100 x 40 rectangle with
// uCornerRadius 30 uses 20. Its corner point (50, 20) then gives q = (20, 20) and d of about 8.3,
// so it is outside. uFill 0.25 keeps the left 25 of those 100 pixels, with a hard cut. Glyph mode
// returns before any of this, ignoring fill and shape.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uMode;          // 0 = shape, 1 = glyphs (alpha in the red channel)
uniform int uShape;         // 0 = rectangle, 1 = rounded rectangle, 2 = circle
uniform vec2 uRectSize;     // pixels on screen
uniform float uCornerRadius;
uniform float uFill;        // 0..1: only the left part is drawn
out vec4 fragColor;
float RoundBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (uMode == 1) {
        float ink = texture(uMainTex, vUv).r;
        fragColor = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * ink);
        return;
    }
    if (vLocal.x > uFill) discard;
    vec2 p = (vLocal - 0.5) * uRectSize;
    float coverage = 1.0;
    if (uShape != 0) {
        float d;
        if (uShape == 2) {
            d = length(p) - 0.5 * min(uRectSize.x, uRectSize.y);
        } else {
            float r = min(uCornerRadius, 0.5 * min(uRectSize.x, uRectSize.y));
            d = RoundBoxDistance(p, 0.5 * uRectSize, r);
        }
        coverage = clamp(0.5 - d / max(fwidth(d), 1.0e-4), 0.0, 1.0);
    }
    vec4 c = uColor * texture(uMainTex, vUv) * vColor;
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

// Gives the same pixels as kUiFragment with uMode 0, uShape 0 and uFill 1, so a change to the
// colour formula belongs in both. It knows nothing of uFill: a partly filled rectangle has to go
// through kUiFragment.
const char* const kUiPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = uColor * texture(uMainTex, vUv) * vColor; }
)";

// Nothing but the texel: the scaled 3D scene stretched over the window, a pass over
// every pixel that a software GL pays for per instruction.
const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv); }
)";

// Every drawn pixel of an opaque model has some alpha; the rest was cleared to none.
const char* const kPictureFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv);
    if (c.a == 0.0) discard;
    fragColor = c;
}
)";

// Matches the uMode 1 branch of kUiFragment and must be kept in step with it. The texel's red
// value scales only the alpha: ink 0.5 with uColor.a 0.8 and vColor.a 1 gives 0.4. The colour is
// not premultiplied, so blending has to weight it by source alpha.
const char* const kUiGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    float ink = texture(uMainTex, vUv).r;
    fragColor = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * ink);
}
)";

// uLightViewProj must be the matrix kLitVertex gets, or the stored depths and the compared ones
// would belong to different views. Positions go in without the normal lift, which is applied only
// on the lookup side. No texture coordinates are read, so transparent texels still cast a shadow.
const char* const kShadowVertex = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Depth is written from gl_Position without help from this shader; ShadowFactor compares against
// that depth, and the white output plays no part in it.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace engine::shader_sources
