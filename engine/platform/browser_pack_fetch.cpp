/*
 * Downloads a pack with the page's fetch and hands its bytes, or an error text, to a C++ callback
 * after the starting call has returned. PackFetcher moves the callback to the heap and sends its
 * address through JavaScript as `waiting`; facesling_pack_fetched takes it back, calls it and
 * deletes it, so an address may be used only once.
 */
#include "engine/platform/browser_pack_fetch.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

// The page hands the bytes (or the reason there are none) back to the callback that
// `waiting` points at; it owns that callback from then on.
extern "C" EMSCRIPTEN_KEEPALIVE void facesling_pack_fetched(void* waiting, std::uint8_t* bytes,
                                                            int size, const char* error) {
    std::unique_ptr<engine::FetchedAssetPacks::Fetched> fetched(
        static_cast<engine::FetchedAssetPacks::Fetched*>(waiting));
    // Negative means failure; 0 is a valid empty pack.
    if (size < 0) {
        (*fetched)(std::nullopt, error ? error : "the download failed");
        return;
    }
    std::vector<std::uint8_t> data(bytes, bytes + size);
    std::free(bytes);
    (*fetched)(std::move(data), {});
}

// clang-format off
EM_JS(void, facesling_pack_fetch, (const char* url, void* waiting), {
    var address = UTF8ToString(url);
    fetch(address, {credentials: 'same-origin'}).then(function(r) {
        // fetch also resolves for statuses such as 404; throwing routes them to the error handler.
        if (!r.ok) throw new Error('HTTP ' + r.status + ' for ' + address);
        return r.arrayBuffer();
    }).then(function(buffer) {
        var bytes = new Uint8Array(buffer);
        var at = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, at);
        _facesling_pack_fetched(waiting, at, bytes.length, 0);
    }, function(e) {
        // As the second argument of then, this handler sees failures of the earlier steps only,
        // not of the success handler beside it.
        var text = String((e && e.message) || e || 'the download failed');
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        _facesling_pack_fetched(waiting, 0, -1, at);
        _free(at);
    });
});
// clang-format on

namespace engine::web {

FetchedAssetPacks::Fetcher PackFetcher() {
    return [](const std::string& name, FetchedAssetPacks::Fetched fetched) {
        const std::string url = "packs/" + name + ".data";
        facesling_pack_fetch(url.c_str(), new FetchedAssetPacks::Fetched(std::move(fetched)));
    };
}

}  // namespace engine::web
