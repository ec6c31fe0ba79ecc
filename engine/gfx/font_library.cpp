/*
 * Turns a font name and drawn size into a glyph atlas with its GL texture, cached by file path and
 * size bucket. Face finds or bakes the pair and falls back to the default font on failure; Layout
 * then places the text and uploads the atlas if its revision has moved on. A face must therefore
 * go through Layout before its texture is drawn. The calls that touch textures, the destructor
 * included, need the GL context current.
 */
#include "engine/gfx/font_library.h"

#include <fmt/format.h>

#include "engine/gfx/gl.h"
#include "engine/io/file/file_reader.h"
#include "engine/log/log.h"

namespace engine {

// defaultFont_ is built from assetsRoot_, so assetsRoot_ must be declared before it in the class.
FontLibrary::FontLibrary(std::filesystem::path assetsRoot)
    : assetsRoot_(std::move(assetsRoot)), defaultFont_((assetsRoot_ / kDefaultFont).string()) {}

// Returns an empty string for an absolute path or one with a ".." part, even where it would lead
// back inside. "ui/title" gains ".ttf"; a name with an extension keeps it.
std::string FontLibrary::Resolve(const std::string& font) const {
    std::filesystem::path relative(font);
    if (relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    if (!relative.has_extension()) relative += ".ttf";
    return (assetsRoot_ / relative).string();
}

FontLibrary::~FontLibrary() {
    for (auto& [key, baked] : baked_)
        if (baked.texture) glDeleteTextures(1, &baked.texture);
}

// Doubles from 16 up to 128, so that nearby sizes share an atlas: 20 gives 32, and 300 gives 128,
// which is then drawn enlarged.
float FontLibrary::Bucket(float drawnPixelSize) {
    float bucket = 16.0f;
    while (bucket < drawnPixelSize && bucket < 128.0f) bucket *= 2.0f;
    return bucket;
}

FontFace FontLibrary::Face(const std::string& font, float drawnPixelSize) {
    std::string path = font.empty() ? defaultFont_ : Resolve(font);
    if (path.empty()) {
        // failed_ holds refused names as well as paths that would not load; insert reports true
        // only the first time, so the error is logged once.
        if (failed_.insert(font).second)
            Log::Error(fmt::format("Font '{}': path leaves the assets folder", font));
        path = defaultFont_;
    }
    if (failed_.count(path) && path != defaultFont_) path = defaultFont_;
    float size = Bucket(drawnPixelSize);
    auto key = std::make_pair(path, size);
    auto it = baked_.find(key);
    if (it == baked_.end()) {
        // Only the default font can get here as failed, since other failed paths were replaced
        // above. The empty face saves reading the file again.
        if (failed_.count(path)) return {};
        Baked baked;
        const std::vector<std::uint8_t>* data = FontData(path);
        if (data) baked.atlas = GlyphAtlas::FromMemory(*data, size, path);
        if (!baked.atlas) {
            // Recorded before the fallback call, so the next request goes straight to the default
            // font. That call passes an empty name, so it cannot recurse further.
            failed_.insert(path);
            return path == defaultFont_ ? FontFace{} : Face({}, drawnPixelSize);
        }
        // Made only after the atlas has loaded, so a failure leaves no texture behind. It has no
        // image until Layout uploads one.
        glGenTextures(1, &baked.texture);
        glBindTexture(GL_TEXTURE_2D, baked.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = baked_.emplace(key, std::move(baked)).first;
    }
    return {it->second.atlas.get(), it->second.texture};
}

TextLayout FontLibrary::Layout(const FontFace& face, std::string_view utf8, float horizontal,
                               float maxWidth) {
    if (!face.atlas) return {};
    TextLayout layout = face.atlas->Layout(utf8, horizontal, maxWidth);
    // The revision is compared after the layout, so glyphs added by it reach the texture too. A
    // face carries no key, hence the search by atlas pointer.
    for (auto& [key, baked] : baked_)
        if (baked.atlas.get() == face.atlas && baked.uploadedRevision != face.atlas->Revision())
            Upload(baked);
    return layout;
}

void FontLibrary::Upload(Baked& baked) {
    const GlyphAtlas& atlas = *baked.atlas;
    glBindTexture(GL_TEXTURE_2D, baked.texture);
    // Rows are one byte per pixel and tightly packed; the default alignment of 4 would skew an
    // atlas whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is remade only when the size changes. Its contents are then undefined, which is why
    // the used rows are sent from row 0 each time.
    if (atlas.Width() != baked.uploadedWidth || atlas.Height() != baked.uploadedHeight)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
    // Only the rows that hold glyphs: nothing samples below them, and a title's atlas is a
    // megabyte of which its letters fill a third or so.
    if (atlas.UsedHeight() > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.Width(), atlas.UsedHeight(), GL_RED,
                        GL_UNSIGNED_BYTE, atlas.Pixels().data());
    baked.uploadedRevision = atlas.Revision();
    baked.uploadedWidth = atlas.Width();
    baked.uploadedHeight = atlas.Height();
}

const std::vector<std::uint8_t>* FontLibrary::FontData(const std::string& path) {
    // Bytes are kept per path, so a second size of the same font does not read the file again. A
    // failed read is not kept here; Face remembers it in failed_.
    auto it = fontData_.find(path);
    if (it != fontData_.end()) return &it->second;
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path, file_limits::kFont, error);
    if (!bytes) {
        Log::Error(fmt::format("Font {}: cannot be read: {}", path, error));
        return nullptr;
    }
    return &fontData_.emplace(path, std::move(*bytes)).first->second;
}

}  // namespace engine
