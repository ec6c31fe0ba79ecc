// The shipped font is a subset of DejaVu Sans: every character the glyph atlas packs is
// there, and each draws exactly as it does from the full font.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kShippedFont = fs::path(FACESLING_ASSETS_DIR) / "Fonts" / "DejaVuSans.ttf";

// The ranges the glyph atlas packs: printable ASCII and Latin-1.
std::vector<int> AtlasCodePoints() {
    // Gives 95 ASCII and 96 Latin-1 characters, 191 in all; the control codes 0x7F to 0x9F between
    // them are left out.
    std::vector<int> points;
    for (int c = 0x20; c < 0x7F; ++c) points.push_back(c);
    for (int c = 0xA0; c < 0x100; ++c) points.push_back(c);
    return points;
}

// A font file together with the stb_truetype view of it. `info` points into `bytes`, so `bytes`
// must stay alive and unchanged for as long as `info` is used.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool isLoaded = false;

    explicit Font(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The emptiness check comes first so that stb_truetype is not given a missing file's empty
        // buffer to parse.
        isLoaded = !bytes.empty() && stbtt_InitFont(&info, bytes.data(), 0) != 0;
    }

    // Renders one character and sets w and h to its size in pixels. A character without ink, such
    // as the space, has no bitmap and comes back as an empty vector. The pixels are copied out so
    // that stb's own allocation can be freed here.
    std::vector<unsigned char> Bitmap(int codePoint, float pixelHeight, int& w, int& h) const {
        int x = 0, y = 0;
        const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
        unsigned char* pixels =
            stbtt_GetCodepointBitmap(&info, scale, scale, codePoint, &w, &h, &x, &y);
        std::vector<unsigned char> out;
        if (pixels) out.assign(pixels, pixels + static_cast<size_t>(w) * h);
        stbtt_FreeBitmap(pixels, nullptr);
        return out;
    }
};

TEST(ShippedFont, HasEveryCharacterTheAtlasPacksAndStaysSmall) {
    const Font font(kShippedFont);
    ASSERT_TRUE(font.isLoaded) << kShippedFont;
    for (int c : AtlasCodePoints()) {
        // Glyph 0 is what a font gives for a character it does not have.
        EXPECT_NE(stbtt_FindGlyphIndex(&font.info, c), 0) << "U+" << std::hex << c;
    }
    // The full font is 760 kB; the page downloads every byte of this one.
    EXPECT_LT(fs::file_size(kShippedFont), 100u * 1024u);
}

// Compares the shipped font with the complete one, where that is installed.
class ShippedFontAgainstFull : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path full = FACESLING_FULL_DEJAVU_SANS;
        // A skip raised in SetUp keeps the test body from running, so the bodies can use full_
        // without checking it for null.
        if (full.empty() || !fs::is_regular_file(full))
            GTEST_SKIP() << "the full DejaVu Sans (fonts-dejavu-core) is not installed";
        full_ = std::make_unique<Font>(full);
        ASSERT_TRUE(full_->isLoaded) << full;
        ASSERT_TRUE(shipped_.isLoaded) << kShippedFont;
    }
    Font shipped_{kShippedFont};
    std::unique_ptr<Font> full_;
};

TEST_F(ShippedFontAgainstFull, VerticalMetricsMatch) {
    int a[3], b[3];
    stbtt_GetFontVMetrics(&shipped_.info, &a[0], &a[1], &a[2]);
    stbtt_GetFontVMetrics(&full_->info, &b[0], &b[1], &b[2]);
    EXPECT_EQ(a[0], b[0]) << "ascent";
    EXPECT_EQ(a[1], b[1]) << "descent";
    EXPECT_EQ(a[2], b[2]) << "line gap";
    // The scale comes from ascent and descent, so equal metrics must give exactly equal floats and
    // both fonts draw at the same size.
    EXPECT_EQ(stbtt_ScaleForPixelHeight(&shipped_.info, 32.0f),
              stbtt_ScaleForPixelHeight(&full_->info, 32.0f));
}

TEST_F(ShippedFontAgainstFull, EveryAtlasCharacterHasTheSameAdvanceAndPixels) {
    for (int c : AtlasCodePoints()) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << c);
        // Advances and bearings are whole font units before any scaling, so they can be compared
        // exactly.
        int advanceA = 0, bearingA = 0, advanceB = 0, bearingB = 0;
        stbtt_GetCodepointHMetrics(&shipped_.info, c, &advanceA, &bearingA);
        stbtt_GetCodepointHMetrics(&full_->info, c, &advanceB, &bearingB);
        EXPECT_EQ(advanceA, advanceB);
        EXPECT_EQ(bearingA, bearingB);
        for (float size : {13.0f, 48.0f}) {
            int wa = 0, ha = 0, wb = 0, hb = 0;
            const auto a = shipped_.Bitmap(c, size, wa, ha);
            const auto b = full_->Bitmap(c, size, wb, hb);
            // Sizes are compared as well as pixels because equal byte counts do not prove equal
            // shapes: 2 x 6 and 3 x 4 both give 12 bytes.
            EXPECT_EQ(wa, wb) << size << " px";
            EXPECT_EQ(ha, hb) << size << " px";
            EXPECT_EQ(a, b) << size << " px";
        }
    }
}

TEST_F(ShippedFontAgainstFull, KerningBetweenPrintableCharactersIsKept) {
    // Counts differences over all 95 x 95 = 9025 ordered pairs, so a font that lost its kerning
    // gives one failure rather than thousands.
    int differing = 0, kernedPairs = 0;
    for (int first = 0x20; first < 0x7F; ++first) {
        for (int second = 0x20; second < 0x7F; ++second) {
            const int a = stbtt_GetCodepointKernAdvance(&shipped_.info, first, second);
            const int b = stbtt_GetCodepointKernAdvance(&full_->info, first, second);
            differing += a != b;
            kernedPairs += b != 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(kernedPairs, 0) << "the full font kerns some pairs, so this compares something";
}

}  // namespace
