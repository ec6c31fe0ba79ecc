#pragma once
// GlyphAtlas: one TrueType font baked at one pixel size into a single-channel atlas
// (stb_truetype), and laying text out as glyph quads in font pixels. Covers printable
// ASCII and Latin-1; other code points show as '?'. Uploading is left to FontLibrary.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {

struct GlyphQuad {
    Vec2 min;  // font pixels, y up, baseline of the first line at y = 0
    Vec2 max;
    Vec2 uvMin;
    Vec2 uvMax;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0.0f;   // widest line, font pixels
    float height = 0.0f;  // lines * line height
    float ascent = 0.0f;  // from the first baseline up to the top of the box
    int lineCount = 0;
};

class GlyphAtlas {
  public:
    // Null (logged with the path) when the file is missing or not a font.
    static std::unique_ptr<GlyphAtlas> Load(const std::filesystem::path& file, float pixelSize);
    static std::unique_ptr<GlyphAtlas> FromMemory(std::vector<std::uint8_t> fontData,
                                                  float pixelSize, std::string_view name);

    float PixelSize() const { return pixelSize_; }
    float LineHeight() const { return lineHeight_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }  // rows top to bottom

    // Lines split at '\n' and, when `maxWidth` > 0 (font pixels), wrapped at spaces to
    // fit it (a word wider than that is cut). Each line is aligned by `horizontal`
    // (0 left, 0.5 centre, 1 right) within the widest line.
    TextLayout Layout(std::string_view utf8, float horizontal, float maxWidth = 0.0f) const;

  private:
    struct Glyph {
        float x0, y0, x1, y1;  // quad offsets from the pen, pixels (y down)
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph& Find(std::uint32_t codePoint) const;
    float Advance(const std::vector<std::uint32_t>& text, size_t from, size_t to) const;
    std::vector<std::vector<std::uint32_t>> WrapLines(std::string_view utf8, float maxWidth) const;

    float pixelSize_ = 0.0f;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> ascii_;  // 32..126
    std::vector<Glyph> latin_;  // 160..255
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; bad bytes give U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace engine
