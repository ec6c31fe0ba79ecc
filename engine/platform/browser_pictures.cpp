/*
 * Encodes an image in memory, hands the bytes to a function the page provides, and turns its
 * answer into a PictureOutcome.
 */
#include "engine/platform/browser_pictures.h"

#include <cstdint>
#include <vector>

#include <emscripten/emscripten.h>

// The page answers how it offered the picture: 1 share sheet, 2 download, 0 not at all.
// clang-format off
EM_JS(int, facesling_offer_picture, (const char* name, const std::uint8_t* bytes, int size), {
    if (typeof Module['faceslingOfferPicture'] !== 'function') return 0;
    try {
        // slice copies the bytes out of the wasm heap, so the page may keep them after the
        // caller's vector is freed.
        var how = Module['faceslingOfferPicture'](UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
        // Compared at once, without awaiting: a promise or any other value counts as 0.
        return how === 'share' ? 1 : how === 'download' ? 2 : 0;
    } catch (e) {
        console.warn('facesling: the picture could not be offered: ' + e);
        return 0;
    }
});
// clang-format on

namespace engine::web {

PictureOutcome OfferPicture(const std::string& name, const PixelImage& image) {
    PictureOutcome o;
    std::vector<std::uint8_t> png = EncodePicture(image, o);
    // No bytes to offer: the outcome goes back as EncodePicture left it.
    if (png.empty()) return o;
    int how = facesling_offer_picture(name.c_str(), png.data(), static_cast<int>(png.size()));
    if (how == 0) return PictureFailure("this page could neither share nor download " + name);
    o.state = how == 1 ? PictureOutcome::State::Shared : PictureOutcome::State::Downloaded;
    o.place = name;
    o.shownPlace = name;
    return o;
}

}  // namespace engine::web
