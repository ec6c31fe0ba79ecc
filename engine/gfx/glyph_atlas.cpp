#include "engine/gfx/glyph_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/log/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

std::uint32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra <= 0) {
        ++i;
        return extra == 0 ? lead : 0xFFFD;
    }
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::filesystem::path& file, float pixelSize) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Font {}: cannot open the file", file.string()));
        return nullptr;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    return FromMemory(std::move(data), pixelSize, file.string());
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::FromMemory(std::vector<std::uint8_t> fontData,
                                                   float pixelSize, std::string_view name) {
    stbtt_fontinfo info;
    if (fontData.size() < 12 || pixelSize <= 0.0f ||
        stbtt_GetFontOffsetForIndex(fontData.data(), 0) < 0 ||
        !stbtt_InitFont(&info, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
        Log::Error(fmt::format("Font {}: not a TrueType font", name));
        return nullptr;
    }
    auto atlas = std::unique_ptr<GlyphAtlas>(new GlyphAtlas());
    atlas->pixelSize_ = pixelSize;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = ascent * scale;
    atlas->lineHeight_ = (ascent - descent + gap) * scale;

    // Grow the atlas until both ranges fit.
    std::vector<stbtt_packedchar> ascii(95), latin(96);
    for (int side = 256; side <= 4096; side *= 2) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(side) * side);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 2, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 2, 2);
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = pixelSize;
        ranges[0].first_unicode_codepoint_in_range = 32;
        ranges[0].num_chars = 95;
        ranges[0].chardata_for_range = ascii.data();
        ranges[1].font_size = pixelSize;
        ranges[1].first_unicode_codepoint_in_range = 160;
        ranges[1].num_chars = 96;
        ranges[1].chardata_for_range = latin.data();
        int ok = stbtt_PackFontRanges(&pack, fontData.data(), 0, ranges, 2);
        stbtt_PackEnd(&pack);
        if (ok) {
            atlas->width_ = atlas->height_ = side;
            atlas->pixels_ = std::move(pixels);
            break;
        }
    }
    if (atlas->pixels_.empty()) {
        Log::Error(fmt::format("Font {}: glyphs at {} px do not fit an atlas", name, pixelSize));
        return nullptr;
    }
    auto convert = [&](const std::vector<stbtt_packedchar>& in, std::vector<Glyph>& out) {
        for (size_t i = 0; i < in.size(); ++i) {
            stbtt_aligned_quad q;
            float x = 0, y = 0;
            stbtt_GetPackedQuad(in.data(), atlas->width_, atlas->height_, static_cast<int>(i), &x,
                                &y, &q, 0);
            out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, in[i].xadvance});
        }
    };
    convert(ascii, atlas->ascii_);
    convert(latin, atlas->latin_);
    return atlas;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(std::uint32_t cp) const {
    if (cp >= 32 && cp <= 126) return ascii_[cp - 32];
    if (cp >= 160 && cp <= 255) return latin_[cp - 160];
    return ascii_['?' - 32];
}

TextLayout GlyphAtlas::Layout(std::string_view utf8, float horizontal) const {
    TextLayout layout;
    layout.ascent = ascent_;
    struct Line {
        size_t first;
        float width;
    };
    std::vector<Line> lines{{0, 0.0f}};
    float penX = 0.0f;
    float baseline = 0.0f;
    for (size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            lines.back().width = penX;
            lines.push_back({layout.quads.size(), 0.0f});
            penX = 0.0f;
            baseline -= lineHeight_;
            continue;
        }
        if (cp == '\r' || cp == '\t') cp = ' ';
        const Glyph& g = Find(cp);
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            // stb_truetype's y runs down; ours runs up from the baseline.
            layout.quads.push_back({{penX + g.x0, baseline - g.y1},
                                    {penX + g.x1, baseline - g.y0},
                                    {g.u0, g.v1},
                                    {g.u1, g.v0}});
        }
        penX += g.advance;
    }
    lines.back().width = penX;
    for (auto& line : lines) layout.width = std::max(layout.width, line.width);
    for (size_t l = 0; l < lines.size(); ++l) {
        float shift = (layout.width - lines[l].width) * horizontal;
        size_t end = l + 1 < lines.size() ? lines[l + 1].first : layout.quads.size();
        for (size_t q = lines[l].first; q < end; ++q) {
            layout.quads[q].min.x += shift;
            layout.quads[q].max.x += shift;
        }
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.height = lineHeight_ * static_cast<float>(lines.size());
    return layout;
}

}  // namespace engine
