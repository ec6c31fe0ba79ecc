#pragma once
// The browser calls the web app needs beyond html5.h: local storage for the
// preference store, notices the page shows (banner or overlay), and waking the audio
// context on the first touch. Only built by emscripten; the page's shell decides how
// a notice looks.

#include <string_view>

#include "engine/io/browser_preference_store.h"

namespace engine::web {

// Page notices the shell knows (kind -> how it is shown).
inline constexpr const char* kNoticeStorage = "storage";                     // a dismissable banner
inline constexpr const char* kNoticeGraphicsReset = "graphics";              // overlay, tap reloads
inline constexpr const char* kNoticeGraphicsRestored = "graphics-restored";  // hides it
inline constexpr const char* kNoticeNoWebGl = "no-webgl";                    // overlay
inline constexpr const char* kNoticeError = "error";                         // overlay
inline constexpr const char* kNoticeFirstFrame = "first-frame";  // no text: a timing mark

// True when local storage takes a write (false in some private modes or when blocked).
bool IsStorageAvailable();
// Calls for BrowserPreferenceStore on window.localStorage.
BrowserStorageCalls LocalStorageCalls();

void ShowPageNotice(std::string_view kind, std::string_view text);
// Browsers start audio suspended until a gesture: resume it on the first touch, click
// or key, whichever comes first.
void InstallAudioUnlock();
// Where the element's top-left corner is in the viewport, in CSS pixels.
void ElementOrigin(const char* selector, double& left, double& top);
// Lets the page's scripts reach the app (Module.faceslingApp).
void PublishApp(void* app);

}  // namespace engine::web
