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

float GlyphAtlas::Advance(const std::vector<std::uint32_t>& text, size_t from, size_t to) const {
    float width = 0.0f;
    for (size_t k = from; k < to; ++k) width += Find(text[k]).advance;
    return width;
}

std::vector<std::vector<std::uint32_t>> GlyphAtlas::WrapLines(std::string_view utf8,
                                                              float maxWidth) const {
    std::vector<std::vector<std::uint32_t>> lines(1);
    std::vector<std::uint32_t> cps;
    for (size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        cps.push_back(cp == '\r' || cp == '\t' ? ' ' : cp);
    }
    size_t k = 0;
    while (k < cps.size()) {
        if (cps[k] == '\n') {
            lines.emplace_back();
            ++k;
            continue;
        }
        // One word with the spaces before it.
        size_t wordStart = k;
        while (k < cps.size() && cps[k] == ' ') ++k;
        size_t letters = k;
        while (k < cps.size() && cps[k] != ' ' && cps[k] != '\n') ++k;
        auto& line = lines.back();
        float lineWidth = Advance(line, 0, line.size());
        bool fits = maxWidth <= 0.0f || lineWidth + Advance(cps, wordStart, k) <= maxWidth;
        if (fits || line.empty()) {
            line.insert(line.end(), cps.begin() + static_cast<std::ptrdiff_t>(wordStart),
                        cps.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            lines.emplace_back(cps.begin() + static_cast<std::ptrdiff_t>(letters),
                               cps.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // A word wider than the whole box is cut where it overflows.
        while (maxWidth > 0.0f && lines.back().size() > 1 &&
               Advance(lines.back(), 0, lines.back().size()) > maxWidth) {
            auto& over = lines.back();
            size_t cut = over.size() - 1;
            while (cut > 1 && Advance(over, 0, cut) > maxWidth) --cut;
            std::vector<std::uint32_t> rest(over.begin() + static_cast<std::ptrdiff_t>(cut),
                                            over.end());
            over.resize(cut);
            lines.push_back(std::move(rest));
        }
    }
    return lines;
}

TextLayout GlyphAtlas::Layout(std::string_view utf8, float horizontal, float maxWidth) const {
    TextLayout layout;
    layout.ascent = ascent_;
    auto lines = WrapLines(utf8, maxWidth);
    for (const auto& line : lines)
        layout.width = std::max(layout.width, Advance(line, 0, line.size()));
    float baseline = 0.0f;
    for (const auto& line : lines) {
        float penX = (layout.width - Advance(line, 0, line.size())) * horizontal;
        for (std::uint32_t cp : line) {
            const Glyph& g = Find(cp);
            if (cp != ' ' && g.x1 > g.x0 && g.y1 > g.y0) {
                // stb_truetype's y runs down; ours runs up from the baseline.
                layout.quads.push_back({{penX + g.x0, baseline - g.y1},
                                        {penX + g.x1, baseline - g.y0},
                                        {g.u0, g.v1},
                                        {g.u1, g.v0}});
            }
            penX += g.advance;
        }
        baseline -= lineHeight_;
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.height = lineHeight_ * static_cast<float>(lines.size());
    return layout;
}

}  // namespace engine
