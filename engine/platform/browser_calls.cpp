/*
 * Connects the engine to the web page: local storage, notices to the player, resuming audio, an
 * element's position and the app pointer. The EM_JS bodies run as JavaScript and receive strings
 * as addresses in the module's memory, while the engine::web functions wrap them in C++ types.
 * Storage exceptions are caught on the JavaScript side, and probe, read and write report them as
 * 0.
 */
#include "engine/platform/browser_calls.h"

#include <cstdlib>
#include <string>

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, facesling_storage_probe, (), {
    try {
        // Only a real write shows that storage works: merely reaching localStorage can throw, and
        // so can setItem when the quota is used up.
        var key = 'facesling:probe';
        window.localStorage.setItem(key, '1');
        window.localStorage.removeItem(key);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, facesling_storage_read, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        // A missing key gives null and so a null pointer, whereas a stored empty string still gets
        // a one-byte buffer; Read can thus tell them apart.
        if (value === null) return 0;
        // The length is in UTF-8 bytes without the terminator, hence the extra one: "é" needs 3
        // bytes, not 2.
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, facesling_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, facesling_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(void, facesling_page_notice, (const char* kind, const char* text), {
    var k = UTF8ToString(kind);
    var t = UTF8ToString(text);
    if (typeof Module['faceslingNotice'] === 'function') Module['faceslingNotice'](k, t);
    else if (t) console.warn('facesling: ' + t);
});

EM_JS(void, facesling_audio_unlock_install, (), {
    var events = ['touchend', 'pointerup', 'mouseup', 'keydown'];
    var unlock = function() {
        var contexts = (typeof AL !== 'undefined' && AL.contexts) ? AL.contexts : {};
        // A touch before the device is open: keep listening for the next one.
        if (Object.keys(contexts).length === 0) return;
        // Browsers let audio start only from a user gesture, so resume is called right inside the
        // event handler.
        var waiting = [];
        for (var id in contexts) {
            var ac = contexts[id] && contexts[id].audioCtx;
            if (ac && ac.state !== 'running') waiting.push(ac.resume());
        }
        // The listeners go only after every context has resumed; if one refuses, they stay and the
        // next gesture tries again.
        Promise.all(waiting).then(function() {
            // Removal needs the same function object and capture flag as were used when adding.
            events.forEach(function(e) { document.removeEventListener(e, unlock, true); });
        }).catch(function() {});
    };
    events.forEach(function(e) { document.addEventListener(e, unlock, true); });
});

// HEAPF64 counts in doubles, so the byte address is divided by 8: address 1024 is element 128. The
// position is relative to the viewport, and a selector that matches nothing gives 0, 0.
EM_JS(void, facesling_element_origin, (const char* selector, double* out), {
    var el = document.querySelector(UTF8ToString(selector));
    var r = el ? el.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
});

EM_JS(void, facesling_publish_app, (void* app), {
    Module['faceslingApp'] = app;
});
// clang-format on

namespace engine::web {

namespace {

bool Read(const std::string& key, std::string& value) {
    char* text = facesling_storage_read(key.c_str());
    if (!text) return false;
    value = text;
    // The buffer was allocated with _malloc on the JavaScript side and belongs to this function
    // once returned.
    std::free(text);
    return true;
}

bool Write(const std::string& key, const std::string& value) {
    if (facesling_storage_write(key.c_str(), value.c_str()) != 0) return true;
    // Full or revoked storage: the player must know progress is no longer kept.
    ShowPageNotice(kNoticeStorage,
                   "This browser refused to save progress: it will be lost when the page closes.");
    return false;
}

void Remove(const std::string& key) {
    facesling_storage_remove(key.c_str());
}

}  // namespace

bool IsStorageAvailable() {
    return facesling_storage_probe() != 0;
}

BrowserStorageCalls LocalStorageCalls() {
    BrowserStorageCalls calls;
    calls.read = &Read;
    calls.write = &Write;
    calls.remove = &Remove;
    return calls;
}

void ShowPageNotice(std::string_view kind, std::string_view text) {
    // A string_view need not end in a zero byte, so both are copied; the temporaries live until
    // the call returns.
    facesling_page_notice(std::string(kind).c_str(), std::string(text).c_str());
}

void InstallAudioUnlock() {
    facesling_audio_unlock_install();
}

void ElementOrigin(const char* selector, double& left, double& top) {
    double out[2] = {0.0, 0.0};
    facesling_element_origin(selector, out);
    left = out[0];
    top = out[1];
}

void PublishApp(void* app) {
    facesling_publish_app(app);
}

}  // namespace engine::web
