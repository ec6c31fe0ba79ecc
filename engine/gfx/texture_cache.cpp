/*
 * Gives each texture a GL name on first lookup and uploads its pixels, with mip levels built on
 * the CPU, when the stored revision differs from the texture's. The same step scans the alpha
 * bytes, so the opacity query only reads a stored flag and is meaningful after a lookup. Entries
 * are keyed by address and hold weak references, so the cache keeps no texture alive.
 */
#include "engine/gfx/texture_cache.h"

#include "engine/gfx/gl.h"
#include "engine/gfx/mip_chain.h"

namespace engine {

// Deletes GL names, so the context that made them must still be current here.
TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned TextureCache::White() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps; with only level 0 the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

unsigned TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->IsValid()) return White();
    auto it = entries_.find(texture.get());
    // A new texture may sit at a freed one's address. The expired reference exposes that;
    // otherwise a matching revision would show the old pixels.
    if (it != entries_.end() && it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry{texture, 0, 0};
        glGenTextures(1, &entry.id);
        it = entries_.emplace(texture.get(), entry).first;
    }
    if (it->second.revision != texture->Revision()) {
        Upload(*texture, it->second.id);
        it->second.revision = texture->Revision();
        const std::vector<std::uint8_t>& rgba = texture->Pixels();
        // Alpha is every fourth byte: two opaque pixels (8 bytes) step 3, 7, 11 and pass the end,
        // while 254 at 7 stops there.
        const std::uint8_t* alpha = rgba.data() + 3;
        const std::uint8_t* end = rgba.data() + rgba.size();
        while (alpha < end && *alpha == 255) alpha += 4;
        it->second.isOpaque = alpha >= end;
    }
    return it->second.id;
}

bool TextureCache::IsOpaque(const std::shared_ptr<Texture>& texture) const {
    if (!texture || !texture->IsValid()) return true;
    auto it = entries_.find(texture.get());
    // Pixels changed since the last upload count as not opaque until Get runs again.
    return it != entries_.end() && it->second.revision == texture->Revision() &&
           it->second.isOpaque;
}

void TextureCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Upload(const Texture& texture, unsigned id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.Pixels().data());
    // Built here, not by glGenerateMipmap: a software GL compiles a blit shader for
    // that, which costs more than the whole first frame.
    std::vector<MipLevel> levels =
        MipChain::Below(texture.Width(), texture.Height(), texture.Pixels());
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width,
                     levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
    // Three levels below the base give 3, an empty list 0. Without this cap, a chain ending before
    // 1x1 would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat so a scrolling main texture offset wraps around.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace engine
