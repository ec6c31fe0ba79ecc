#pragma once
// FontLibrary: glyph atlases by font file and size bucket, each with its GL texture.
// Text is baked at the smallest bucket at least as large as it is drawn (capped), so
// it stays sharp without an atlas per size. A font that fails to load is logged once
// and falls back to the default font.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/glyph_atlas.h"

namespace engine {

struct FontFace {
    GlyphAtlas* atlas = nullptr;
    unsigned texture = 0;
};

class FontLibrary {
  public:
    static constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";

    // Font resource paths are read under `assetsRoot` (".ttf" added when missing);
    // absolute paths and ".." are refused.
    explicit FontLibrary(std::filesystem::path assetsRoot);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // `font` empty = the default font. A face with a null atlas when nothing loads.
    FontFace Face(const std::string& font, float drawnPixelSize);
    // Lays text out with the face (see GlyphAtlas::Layout), then brings its texture up
    // to date with any characters that had to be baked.
    TextLayout Layout(const FontFace& face, std::string_view utf8, float horizontal,
                      float maxWidth = 0.0f);

    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }

  private:
    struct Baked {
        std::unique_ptr<GlyphAtlas> atlas;
        unsigned texture = 0;
        std::uint64_t uploadedRevision = 0;
        int uploadedWidth = 0;
        int uploadedHeight = 0;
    };
    static void Upload(Baked& baked);
    // The font file's bytes, read once however many sizes are baked; null when unreadable.
    const std::vector<std::uint8_t>* FontData(const std::string& path);
    static float Bucket(float drawnPixelSize);
    // The file for a resource path, or empty when the path leaves the assets root.
    std::string Resolve(const std::string& font) const;

    std::filesystem::path assetsRoot_;
    std::string defaultFont_;
    std::map<std::pair<std::string, float>, Baked> baked_;
    std::map<std::string, std::vector<std::uint8_t>> fontData_;
    std::set<std::string> failed_;
};

}  // namespace engine
