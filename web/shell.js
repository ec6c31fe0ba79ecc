// The page around the game: sets up emscripten's Module (canvas, loading progress),
// shows the game's notices (a banner for lost storage, an overlay for fatal faults and
// a graphics reset, where a tap reloads), records the time to the first frame, and
// registers the service worker that lets the game start offline.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const overlay = document.getElementById('overlay');
  const banner = document.getElementById('banner');

  function showOverlay(text, isReloadOnTap) {
    loading.hidden = true;
    overlay.querySelector('p').textContent = text;
    overlay.classList.toggle('is-tappable', isReloadOnTap);
    overlay.onclick = isReloadOnTap ? () => location.reload() : null;
    overlay.ontouchend = overlay.onclick;
    overlay.hidden = false;
    overlay.dataset.kind = overlay.dataset.kind || 'error';
  }

  function showBanner(text) {
    banner.querySelector('span').textContent = text;
    banner.querySelector('button').onclick = () => { banner.hidden = true; };
    banner.hidden = false;
  }

  // What the game's platform layer reports (engine/platform/web_app_browser.h).
  function notice(kind, text) {
    if (kind === 'first-frame') {
      window.faceslingFirstFrameMs = performance.now();  // from the start of navigation
      loading.hidden = true;
      return;
    }
    if (kind === 'graphics-restored') {
      if (overlay.dataset.kind === 'graphics') overlay.hidden = true;
      return;
    }
    if (kind === 'storage') {
      showBanner(text);
      return;
    }
    overlay.dataset.kind = kind;
    showOverlay(text, kind === 'graphics' || kind === 'error');
  }

  window.faceslingFirstFrameMs = null;
  window.faceslingShell = {
    downloadFailed() {
      showOverlay('The game could not be downloaded. Check the connection, then tap to retry.', true);
    },
    // The game's own view of itself (see game/app/web_main.cpp).
    probe() {
      const m = window.Module;
      if (!m || !m._facesling_probe || !m.faceslingApp) return null;
      return JSON.parse(m.UTF8ToString(m._facesling_probe(m.faceslingApp)));
    },
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.value = Number(m[1]) / Number(m[2]);
    },
    onAbort: (what) => showOverlay('The game stopped (' + what + '). Tap to reload.', true),
    faceslingNotice: notice,
  };

  // A fault before the game could draw (a data file that did not arrive, say).
  window.addEventListener('error', (e) => {
    if (window.faceslingFirstFrameMs === null && overlay.hidden)
      showOverlay('The game could not start (' + (e.message || 'a file failed') + '). Tap to retry.', true);
  });

  // A stray tap or long-press must not scroll, zoom or open a menu.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline play: ' + e));
    });
  }
})();
