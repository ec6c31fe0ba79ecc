// Glyph layout from the shipped font: sizes, lines, wrapping, alignment, bad input.
// Needs no GL context.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/glyph_atlas.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Lays out short strings with a real font and checks the quads, widths and line counts that come
// back, then follows the quads' texture coordinates into the atlas pixels to see that glyphs are
// really there. Layout also bakes characters it has not met before, so the fixture loads a new
// atlas for each test and no test sees another's glyphs. Growing the atlas moves glyphs, so quads
// must be checked against the atlas as it was when they were laid out.
class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        atlas_ =
            GlyphAtlas::Load(std::string(FACESLING_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", 32.0f);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use atlas_
        // without checking it.
        ASSERT_NE(atlas_, nullptr);
    }
    std::unique_ptr<GlyphAtlas> atlas_;
};

TEST_F(GlyphAtlasTest, LongerTextIsWiderAndNewlinesAddLines) {
    // The second argument is the alignment, 0 for left and 1 for right; with no third argument
    // there is no width limit and only newlines break lines.
    TextLayout one = atlas_->Layout("Hi", 0.0f);
    TextLayout two = atlas_->Layout("Hi there", 0.0f);
    TextLayout lines = atlas_->Layout("Hi\nthere", 0.0f);
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(lines.lineCount, 2);
    EXPECT_NEAR(lines.height, 2 * atlas_->LineHeight(), 1e-3);
    EXPECT_EQ(one.quads.size(), 2u);
    EXPECT_EQ(two.quads.size(), 7u);  // the space draws nothing
}

TEST_F(GlyphAtlasTest, WrapsAtSpacesToFitAndCutsOverlongWords) {
    float wordWidth = atlas_->Layout("faces", 0.0f).width;
    // A limit of one and a half words holds one "faces" but not two, so three words take three
    // lines.
    TextLayout wrapped = atlas_->Layout("faces faces faces", 0.0f, wordWidth * 1.5f);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, wordWidth * 1.5f);
    // With no space to break at, the 15 letters are cut every five, the width of one "faces",
    // which gives three lines.
    TextLayout cut = atlas_->Layout("facesfacesfaces", 0.0f, wordWidth);
    EXPECT_EQ(cut.lineCount, 3);
    EXPECT_LE(cut.width, wordWidth + 1e-3f);
    // Quad edges get more slack than the measured width, since a glyph's quad can reach a little
    // past it.
    for (const GlyphQuad& q : cut.quads) EXPECT_LE(q.max.x, wordWidth + 2.0f);
}

TEST_F(GlyphAtlasTest, AlignmentShiftsShorterLines) {
    TextLayout left = atlas_->Layout("wide line\nx", 0.0f);
    TextLayout right = atlas_->Layout("wide line\nx", 1.0f);
    EXPECT_NEAR(right.quads.back().max.x, right.width, 3.0f);
    EXPECT_LT(left.quads.back().max.x, left.width * 0.5f);
}

TEST_F(GlyphAtlasTest, BadUtf8AndUnknownCharactersStillDraw) {
    // 0xff can't start a UTF-8 character, and 0xc3 needs a continuation byte that "(" is not.
    TextLayout odd = atlas_->Layout("a\xff\xc3(\xe2\x82\xac", 0.0f);  // bad bytes, euro sign
    EXPECT_GE(odd.quads.size(), 3u);                                  // '?' stands in
    TextLayout latin = atlas_->Layout("\xc3\xa9", 0.0f);              // e acute
    EXPECT_EQ(latin.quads.size(), 1u);
}

// Ink in the atlas under a quad's texture rectangle.
int InkUnder(const GlyphAtlas& atlas, const GlyphQuad& q) {
    int ink = 0;
    // Rows run from uvMax.y to uvMin.y because a quad's upper edge has the smaller v. In an atlas
    // 256 high, uvMax.y = 0.125 and uvMin.y = 0.25 give rows 32 to 63; the other order would count
    // nothing.
    for (int y = static_cast<int>(q.uvMax.y * atlas.Height());
         y < static_cast<int>(q.uvMin.y * atlas.Height()); ++y)
        for (int x = static_cast<int>(q.uvMin.x * atlas.Width());
             x < static_cast<int>(q.uvMax.x * atlas.Width()); ++x)
            ink += atlas.Pixels()[static_cast<size_t>(y) * atlas.Width() + x] > 128 ? 1 : 0;
    return ink;
}

TEST_F(GlyphAtlasTest, RowsItHandsOutAreClearOutsideTheGlyphs) {
    // A new atlas is not cleared up front, only as glyphs reach its rows: the rows it
    // hands out (for upload) reach below its lowest glyph, which filtering at the glyph's
    // edge reads, and hold nothing but the glyphs.
    auto atlas =
        GlyphAtlas::Load(std::string(FACESLING_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", 32.0f);
    ASSERT_NE(atlas, nullptr);
    std::vector<GlyphQuad> quads;
    for (const char* text : {"Ag", "xyz!", "WQ|j"}) {  // three bakes
        TextLayout layout = atlas->Layout(text, 0.0f);
        quads.insert(quads.end(), layout.quads.begin(), layout.quads.end());
    }
    // Read after the layouts, since baking can add rows. Texture coordinates are still scaled by
    // the full Height(), while Pixels() holds just the used rows.
    const int w = atlas->Width(), rows = atlas->UsedHeight();
    ASSERT_GT(rows, 0);
    ASSERT_LE(rows, atlas->Height());
    ASSERT_EQ(atlas->Pixels().size(), static_cast<size_t>(w) * rows);
    std::vector<bool> isGlyph(static_cast<size_t>(w) * rows, false);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(InkUnder(*atlas, q), 0);
        // Rounded, not truncated, so that a product such as 40.9999 still gives texel 41 and the
        // glyph's edge is not taken for stray ink.
        const int x0 = static_cast<int>(std::lround(q.uvMin.x * w));
        const int x1 = static_cast<int>(std::lround(q.uvMax.x * w));
        const int y0 = static_cast<int>(std::lround(q.uvMax.y * atlas->Height()));
        const int y1 = static_cast<int>(std::lround(q.uvMin.y * atlas->Height()));
        ASSERT_LE(y1 + 1, rows) << "the row below a glyph, which filtering reads, is handed out";
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) isGlyph[static_cast<size_t>(y) * w + x] = true;
    }
    int stray = 0;
    for (size_t i = 0; i < isGlyph.size(); ++i) stray += !isGlyph[i] && atlas->Pixels()[i] != 0;
    EXPECT_EQ(stray, 0) << "texels outside every glyph that are not clear";
}

TEST_F(GlyphAtlasTest, BakesCharactersOnlyWhenTextFirstNeedsThem) {
    std::uint64_t start = atlas_->Revision();
    atlas_->Layout("Aa", 0.0f);
    std::uint64_t baked = atlas_->Revision();
    EXPECT_NE(baked, start);
    // The same two characters in another order, so the revision must depend on which characters
    // are baked and not on the string.
    atlas_->Layout("aA", 0.0f);
    EXPECT_EQ(atlas_->Revision(), baked);  // nothing new: the texture stays as it is
    TextLayout more = atlas_->Layout("AaB", 0.0f);
    EXPECT_NE(atlas_->Revision(), baked);
    ASSERT_EQ(more.quads.size(), 3u);
    for (const GlyphQuad& q : more.quads) EXPECT_GT(InkUnder(*atlas_, q), 0);
}

TEST(GlyphAtlasGrowth, ALargeSizeGrowsTheAtlasAndKeepsEarlierGlyphs) {
    auto atlas =
        GlyphAtlas::Load(std::string(FACESLING_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", 128.0f);
    ASSERT_NE(atlas, nullptr);
    TextLayout before = atlas->Layout("Facesling", 0.5f);
    // Taken before the long string is laid out, as the width to outgrow.
    int side = atlas->Width();
    std::string every;
    // Characters 33 to 126 are the 94 visible ASCII ones; the three accented letters added next
    // make the 97 quads expected below.
    for (char c = 33; c < 127; ++c) every += c;
    every += "\xc3\xa9\xc3\xbc\xc3\x9f";  // e acute, u umlaut, sharp s
    TextLayout all = atlas->Layout(every, 0.0f);
    EXPECT_GT(atlas->Width(), side);
    EXPECT_EQ(all.quads.size(), 97u);
    for (const GlyphQuad& q : all.quads) {
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.x, 1.0f);
        EXPECT_GT(InkUnder(*atlas, q), 0);
    }
    // Re-baked into the larger atlas: the same shapes at new places.
    TextLayout after = atlas->Layout("Facesling", 0.5f);
    ASSERT_EQ(after.quads.size(), before.quads.size());
    EXPECT_FLOAT_EQ(after.width, before.width);
    for (size_t i = 0; i < after.quads.size(); ++i) {
        // Positions must match the first layout, but texture coordinates are not compared because
        // they may change when the atlas grows.
        EXPECT_FLOAT_EQ(after.quads[i].min.x, before.quads[i].min.x);
        EXPECT_FLOAT_EQ(after.quads[i].max.y, before.quads[i].max.y);
        EXPECT_GT(InkUnder(*atlas, after.quads[i]), 0);
    }
}

TEST(GlyphAtlasLoad, MissingOrBrokenFontIsLoggedAndEmpty) {
    // Has to exist before the loads so that it catches their errors; each failed load must log its
    // own name exactly once.
    LogCapture log;
    EXPECT_EQ(GlyphAtlas::Load("no/such/font.ttf", 32.0f), nullptr);
    EXPECT_EQ(GlyphAtlas::FromMemory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 32.0f, "junk"),
              nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no/such/font.ttf"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "junk: not a TrueType font"), 1);
}

}  // namespace
}  // namespace engine
