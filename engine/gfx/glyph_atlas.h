#pragma once
// GlyphAtlas: one TrueType font baked at one pixel size into a single-channel atlas
// (stb_truetype), and laying text out as glyph quads in font pixels. A character is
// baked the first time some text needs it, so a title costs its own letters only.
// Covers printable ASCII and Latin-1; other code points show as '?'. Uploading the
// pixels is left to FontLibrary, which watches Revision().

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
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
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    float PixelSize() const { return pixelSize_; }
    float LineHeight() const { return lineHeight_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The rows from the top that hold glyphs (with their padding); the rest are empty.
    int UsedHeight() const { return usedHeight_; }
    // Those rows, top to bottom.
    std::span<const std::uint8_t> Pixels() const {
        return {pixels_.get(), static_cast<size_t>(width_) * static_cast<size_t>(usedHeight_)};
    }
    // Moves whenever Pixels() or the size change (characters baked, atlas grown).
    std::uint64_t Revision() const { return revision_; }

    // Lines split at '\n' and, when `maxWidth` > 0 (font pixels), wrapped at spaces to
    // fit it (a word wider than that is cut). Each line is aligned by `horizontal`
    // (0 left, 0.5 centre, 1 right) within the widest line. Bakes characters not yet
    // in the atlas.
    TextLayout Layout(std::string_view utf8, float horizontal, float maxWidth = 0.0f);

  private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad offsets from the pen, pixels (y down)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool isBaked = false;
    };
    struct Packer;
    static constexpr int kCovered = 95 + 96;  // 32..126 and 160..255
    static constexpr int kPadding = 2;        // empty texels around each glyph

    GlyphAtlas();
    static int SlotOf(std::uint32_t codePoint);  // -1 when not covered
    static std::uint32_t CodePointOf(int slot);
    // Bakes the covered characters of `text` (and '?') that are missing.
    void Bake(const std::vector<std::uint32_t>& text);
    // Packs these slots into the atlas as it is; false when some did not fit.
    bool Pack(const std::vector<int>& slots);
    // A fresh, empty atlas `side` pixels square.
    bool Reset(int side);
    const Glyph& Find(std::uint32_t codePoint) const;
    float Advance(const std::vector<std::uint32_t>& text, size_t from, size_t to) const;
    std::vector<std::vector<std::uint32_t>> WrapLines(const std::vector<std::uint32_t>& text,
                                                      float maxWidth) const;

    std::string name_;
    std::vector<std::uint8_t> fontData_;  // the packer reads glyph outlines from here
    std::unique_ptr<Packer> packer_;
    float pixelSize_ = 0.0f;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    int usedHeight_ = 0;
    // Width x height bytes, of which the first usedHeight_ rows are set.
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::array<Glyph, kCovered> glyphs_{};
    std::uint64_t revision_ = 0;
    bool hasReportedFull_ = false;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; bad bytes give U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace engine
