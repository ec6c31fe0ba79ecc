/*
 * Turns UTF-8 text into positioned glyph quads, baking the glyphs into a growing square atlas as
 * texts need them. A layout decodes the text, bakes what is missing, wraps it into lines by glyph
 * advance and then emits quads; baking comes before wrapping because the advances are known only
 * for baked glyphs. New glyphs are packed into the free space of the current atlas, and when they
 * do not fit, a larger one is started and everything is packed again. That moves the texture
 * coordinates of earlier glyphs, so quads from an older layout match only the atlas revision they
 * were made with.
 */
#include "engine/gfx/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <fmt/format.h>

#include "engine/io/file/file_reader.h"
#include "engine/log/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

// Needs i < text.size(), since the lead byte is read unchecked. The lead's high bits give the
// number of continuation bytes, each of which adds six bits. For C3 A9 the lead keeps 3, and 3 *
// 64 + 41 gives 233, which is é.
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
            // Only the lead byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken sequence is kept. A text ending in E2 82 gives two U+FFFD,
            // one per byte.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::filesystem::path& file, float pixelSize) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(file, file_limits::kFont, error);
    if (!data) {
        Log::Error(fmt::format("Font {}: cannot be read: {}", file.string(), error));
        return nullptr;
    }
    return FromMemory(std::move(*data), pixelSize, file.string());
}

// Keeps the stb_truetype type out of the header. isOpen records whether a PackBegin still needs
// its PackEnd, since the atlas can exist without an open context when Reset has failed.
struct GlyphAtlas::Packer {
    stbtt_pack_context context{};
    bool isOpen = false;
};

GlyphAtlas::GlyphAtlas() : packer_(std::make_unique<Packer>()) {}

GlyphAtlas::~GlyphAtlas() {
    if (packer_->isOpen) stbtt_PackEnd(&packer_->context);
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::FromMemory(std::vector<std::uint8_t> fontData,
                                                   float pixelSize, std::string_view name) {
    // stb_truetype takes a pointer without a length, so the size test has to come first in this
    // condition.
    stbtt_fontinfo info;
    if (fontData.size() < 12 || pixelSize <= 0.0f ||
        stbtt_GetFontOffsetForIndex(fontData.data(), 0) < 0 ||
        !stbtt_InitFont(&info, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
        Log::Error(fmt::format("Font {}: not a TrueType font", name));
        return nullptr;
    }
    auto atlas = std::unique_ptr<GlyphAtlas>(new GlyphAtlas());
    atlas->name_ = std::string(name);
    atlas->pixelSize_ = pixelSize;
    // The scale makes the span from ascent to descent equal pixelSize. Descent is negative below
    // the baseline, so subtracting it adds to the line height.
    float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = ascent * scale;
    atlas->lineHeight_ = (ascent - descent + gap) * scale;
    // The bytes are moved in and kept for the atlas's lifetime, because Pack reads outlines from
    // them each time new characters turn up.
    atlas->fontData_ = std::move(fontData);
    // Room for a title's letters at this size (glyphs are baked at twice the size
    // each way); it doubles when more are needed.
    int side = 256;
    while (side < 4096 && static_cast<float>(side) < pixelSize * 8.0f) side *= 2;
    if (!atlas->Reset(side)) {
        Log::Error(fmt::format("Font {}: no memory for a {} px atlas", name, side));
        return nullptr;
    }
    return atlas;
}

// Maps the two covered ranges onto one gapless index: 'A' (65) is slot 33, and é (233) is 233 -
// 160 + 95 = 168. CodePointOf is the inverse and has to change along with it.
int GlyphAtlas::SlotOf(std::uint32_t cp) {
    if (cp >= 32 && cp <= 126) return static_cast<int>(cp - 32);
    if (cp >= 160 && cp <= 255) return static_cast<int>(cp - 160 + 95);
    return -1;
}

std::uint32_t GlyphAtlas::CodePointOf(int slot) {
    return slot < 95 ? static_cast<std::uint32_t>(slot + 32)
                     : static_cast<std::uint32_t>(slot - 95 + 160);
}

// Replaces the pixels and the packing state but leaves glyphs_ alone: Bake still needs the isBaked
// marks to know what to pack again. Until that Pack, the stored texture coordinates belong to the
// old atlas.
bool GlyphAtlas::Reset(int side) {
    // The old context is closed before its pixel buffer is freed and the context reused.
    if (packer_->isOpen) stbtt_PackEnd(&packer_->context);
    packer_->isOpen = false;
    width_ = height_ = 0;
    // Not zeroed here: Pack() clears rows as glyphs come to need them, and a title's
    // letters fill a fifth of the rows of its atlas.
    pixels_.reset(new (std::nothrow) std::uint8_t[static_cast<size_t>(side) * side]);
    usedHeight_ = 0;
    if (!pixels_ ||
        !stbtt_PackBegin(&packer_->context, pixels_.get(), side, side, 0, kPadding, nullptr)) {
        pixels_.reset();
        return false;
    }
    packer_->isOpen = true;
    // Glyphs are rasterized at twice the resolution each way, while quad offsets and advances stay
    // in font pixels.
    stbtt_PackSetOversampling(&packer_->context, 2, 2);
    width_ = height_ = side;
    ++revision_;
    return true;
}

bool GlyphAtlas::Pack(const std::vector<int>& slots) {
    if (slots.empty()) return true;
    std::vector<int> codePoints;
    for (int slot : slots) codePoints.push_back(static_cast<int>(CodePointOf(slot)));
    // Starts zeroed, so a character that finds no place ends up with an empty quad, which Layout
    // leaves out.
    std::vector<stbtt_packedchar> packed(slots.size());
    stbtt_pack_range range{};
    range.font_size = pixelSize_;
    range.array_of_unicode_codepoints = codePoints.data();
    range.num_chars = static_cast<int>(slots.size());
    range.chardata_for_range = packed.data();
    // Placed first, then drawn: the rows down to the lowest place (and a padding below
    // it, which filtering at a glyph's edge reads) are cleared in between.
    stbtt_fontinfo info{};
    stbtt_InitFont(&info, fontData_.data(), stbtt_GetFontOffsetForIndex(fontData_.data(), 0));
    std::vector<stbrp_rect> rects(slots.size());
    const int count =
        stbtt_PackFontRangesGatherRects(&packer_->context, &info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&packer_->context, rects.data(), count);
    int bottom = usedHeight_;
    for (int i = 0; i < count; ++i)
        if (rects[static_cast<size_t>(i)].was_packed)
            bottom = std::max(bottom, rects[static_cast<size_t>(i)].y +
                                          rects[static_cast<size_t>(i)].h + kPadding);
    // The padding below the lowest glyph may reach past the last row, so the clear is held to the
    // buffer.
    bottom = std::min(bottom, height_);
    if (bottom > usedHeight_) {
        // Only rows below usedHeight_ are cleared. Earlier glyphs lie above it, and a new glyph
        // placed in a gap beside them lands on rows cleared before.
        std::memset(pixels_.get() + static_cast<size_t>(usedHeight_) * width_, 0,
                    static_cast<size_t>(bottom - usedHeight_) * width_);
        usedHeight_ = bottom;
    }
    int isComplete =
        stbtt_PackFontRangesRenderIntoRects(&packer_->context, &info, &range, 1, rects.data());
    for (size_t i = 0; i < slots.size(); ++i) {
        stbtt_aligned_quad q;
        float x = 0, y = 0;
        // With the pen at 0, 0 the quad holds plain offsets from the pen, which Layout later adds
        // to its own position. Texture coordinates are divided by the current width and height, so
        // they hold for this atlas size only.
        stbtt_GetPackedQuad(packed.data(), width_, height_, static_cast<int>(i), &x, &y, &q, 0);
        Glyph& g = glyphs_[static_cast<size_t>(slots[i])];
        // Marked as baked even when it did not fit. Bake relies on this: its repacking list is
        // made from these marks and so takes in the new characters too.
        g = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance, true};
    }
    ++revision_;
    return isComplete != 0;
}

void GlyphAtlas::Bake(const std::vector<std::uint32_t>& text) {
    std::vector<bool> isWanted(kCovered, false);
    bool needsMissingMark = false;
    for (std::uint32_t cp : text) {
        int slot = SlotOf(cp);
        if (slot < 0) {
            needsMissingMark = cp != '\n';
            continue;
        }
        // A flag per slot makes repeated letters cost one glyph, and characters baked earlier are
        // not packed twice.
        isWanted[static_cast<size_t>(slot)] = !glyphs_[static_cast<size_t>(slot)].isBaked;
    }
    int mark = SlotOf('?');
    if (needsMissingMark && !glyphs_[static_cast<size_t>(mark)].isBaked)
        isWanted[static_cast<size_t>(mark)] = true;
    std::vector<int> fresh;
    for (int slot = 0; slot < kCovered; ++slot)
        if (isWanted[static_cast<size_t>(slot)]) fresh.push_back(slot);
    if (fresh.empty() || Pack(fresh)) return;
    // Full: a larger atlas with everything baked so far plus the new ones.
    std::vector<int> all;
    for (int slot = 0; slot < kCovered; ++slot)
        if (glyphs_[static_cast<size_t>(slot)].isBaked) all.push_back(slot);
    // Each try starts from an empty atlas of double the side, so a 512 atlas goes to 1024, then
    // 2048, then 4096. A size that cannot be allocated or is still too small moves on to the next.
    for (int side = width_ * 2; side <= 4096; side *= 2)
        if (Reset(side) && Pack(all)) return;
    // Layout may run again and again with the same text, so the message is logged once per atlas.
    if (!hasReportedFull_) {
        hasReportedFull_ = true;
        Log::Error(fmt::format("Font {}: glyphs at {} px do not fit an atlas", name_, pixelSize_));
    }
}

// Does not bake: a glyph not yet baked comes back zeroed, with no advance. Callers run after Bake.
const GlyphAtlas::Glyph& GlyphAtlas::Find(std::uint32_t cp) const {
    int slot = SlotOf(cp);
    return glyphs_[static_cast<size_t>(slot >= 0 ? slot : SlotOf('?'))];
}

float GlyphAtlas::Advance(const std::vector<std::uint32_t>& text, size_t from, size_t to) const {
    float width = 0.0f;
    for (size_t k = from; k < to; ++k) width += Find(text[k]).advance;
    return width;
}

std::vector<std::vector<std::uint32_t>> GlyphAtlas::WrapLines(const std::vector<std::uint32_t>& cps,
                                                              float maxWidth) const {
    // Starts with one line, so empty text still counts as one line high, and a trailing '\n' adds
    // an empty line.
    std::vector<std::vector<std::uint32_t>> lines(1);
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
        // The spaces before a word count towards the fit. With 10 px characters and a 50 px limit,
        // "one two" needs 30 + 40, so "two" starts a new line.
        bool fits = maxWidth <= 0.0f || lineWidth + Advance(cps, wordStart, k) <= maxWidth;
        if (fits || line.empty()) {
            line.insert(line.end(), cps.begin() + static_cast<std::ptrdiff_t>(wordStart),
                        cps.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            // The break swallows the spaces, so the new line begins at the word's first letter.
            // This may reallocate lines, after which the reference above is no longer valid.
            lines.emplace_back(cps.begin() + static_cast<std::ptrdiff_t>(letters),
                               cps.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // A word wider than the whole box is cut where it overflows.
        while (maxWidth > 0.0f && lines.back().size() > 1 &&
               Advance(lines.back(), 0, lines.back().size()) > maxWidth) {
            auto& over = lines.back();
            // Shortens the line one character at a time but keeps at least one, so each pass makes
            // progress even if a single glyph is wider than the box. Eight 10 px letters in a 30
            // px box become 3, 3 and 2.
            size_t cut = over.size() - 1;
            while (cut > 1 && Advance(over, 0, cut) > maxWidth) --cut;
            // The tail is copied out before the line is shortened, and added last, because growing
            // lines can invalidate the reference to the line being cut.
            std::vector<std::uint32_t> rest(over.begin() + static_cast<std::ptrdiff_t>(cut),
                                            over.end());
            over.resize(cut);
            lines.push_back(std::move(rest));
        }
    }
    return lines;
}

TextLayout GlyphAtlas::Layout(std::string_view utf8, float horizontal, float maxWidth) {
    TextLayout layout;
    layout.ascent = ascent_;
    std::vector<std::uint32_t> cps;
    for (size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        cps.push_back(cp == '\r' || cp == '\t' ? ' ' : cp);
    }
    Bake(cps);
    auto lines = WrapLines(cps, maxWidth);
    for (const auto& line : lines)
        layout.width = std::max(layout.width, Advance(line, 0, line.size()));
    float baseline = 0.0f;
    for (const auto& line : lines) {
        // The space left over is shared out by the alignment: a 60 px line in a 100 px layout
        // starts at 20 when centred.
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
