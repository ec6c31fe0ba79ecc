// The page around the game: sets up emscripten's Module (canvas, loading progress),
// shows the game's notices (a banner for lost storage, an overlay for fatal faults and
// a graphics reset, where a tap reloads), records the time to the first frame, and
// then registers the service worker that lets the game start offline. A page opened with
// ?replay=<relative url>&frames=N&hashEvery=M fetches that touch stream and has the game
// replay it at the fixed step (the game checks the file and the numbers). A picture the
// player keeps from the end screen goes to the browser's share sheet where it can share
// files, else it is offered as a download.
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

  // Once the game draws: the worker's first install downloads every file again (the
  // later characters too), which must not compete with the start.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline play: ' + e));
  }

  // What the game's platform layer reports (engine/platform/browser_calls.h).
  function notice(kind, text) {
    if (kind === 'first-frame') {
      window.faceslingFirstFrameMs = performance.now();  // from the start of navigation
      loading.hidden = true;
      registerServiceWorker();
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

  // Where the game reads a fetched replay inside its own file system.
  const replayDir = '/replay';
  const replayFile = 'touches.txt';
  const maxReplayBytes = 64 * 1024 * 1024;

  // The replay's address, only when it names a file of this site by a relative
  // address; otherwise the reason it is refused.
  function replaySource(text) {
    if (/^[a-z][a-z0-9+.-]*:/i.test(text) || text.startsWith('//') || text.includes('\\'))
      return {error: `the replay address "${text}" must be relative to this page`};
    let url;
    try {
      url = new URL(text, location.href);
    } catch (e) {
      return {error: `the replay address "${text}" is not a valid address`};
    }
    if (url.origin !== location.origin) return {error: `the replay address "${text}" leaves this site`};
    return {url: url.href};
  }

  // The body of `response`, refused as soon as it passes the replay cap: by its stated
  // length before any byte, else while it streams in, so a huge or endless body is
  // never held whole.
  async function readCapped(response, tooLarge) {
    const stated = Number(response.headers.get('Content-Length'));
    if (stated > maxReplayBytes) throw new Error(tooLarge);
    if (!response.body) {
      const whole = new Uint8Array(await response.arrayBuffer());
      if (whole.byteLength > maxReplayBytes) throw new Error(tooLarge);
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      total += value.byteLength;
      if (total > maxReplayBytes) {
        reader.cancel();
        throw new Error(tooLarge);
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes;
  }

  // The game's command line for the page's query; the replay's text arrives later.
  function replayRequest(query) {
    const source = query.get('replay');
    if (source === null) return null;
    const args = ['--replay', replayDir + '/' + replayFile];
    for (const [name, flag] of [['frames', '--frames'], ['hashEvery', '--state-hash-every']]) {
      const value = query.get(name);
      if (value !== null) args.push(flag, value);
    }
    const found = replaySource(source);
    // Settles to the bytes or to the reason there are none; it never rejects.
    const text = found.error ? Promise.resolve({error: found.error}) : fetch(found.url, {credentials: 'same-origin'})
      .then((r) => {
        if (!r.ok) throw new Error(`the replay ${source} could not be fetched (HTTP ${r.status})`);
        return readCapped(r, `the replay ${source} is larger than 64 MB`);
      })
      .then((bytes) => ({bytes}))
      .catch((e) => ({error: e.message}));
    return {args, text};
  }

  // Puts the fetched stream where the game reads it before main() runs. When it cannot
  // be had, the file is left out: the game then says it cannot play the touches.
  function stageReplay(request) {
    const m = window.Module;
    m.addRunDependency('facesling-replay');
    request.text
      .then((got) => {
        if (got.error) {
          console.error('facesling: ' + got.error);
          return;
        }
        m.FS_createPath('/', replayDir.slice(1), true, true);
        m.FS_createDataFile(replayDir, replayFile, got.bytes, true, false);
      })
      .catch((e) => console.error('facesling: the replay could not be staged: ' + e.message))
      .finally(() => m.removeRunDependency('facesling-replay'));
  }

  const replay = replayRequest(new URLSearchParams(location.search));

  function downloadPicture(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has its own copy by then; a minute covers a slow start.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The game's picture (PNG bytes): 'share' or 'download', as it was offered. The tap
  // that asked for it was a frame ago, well inside the gesture the share sheet needs.
  function offerPicture(name, bytes) {
    const blob = new Blob([bytes], {type: 'image/png'});
    let file = null;
    try {
      file = new File([blob], name, {type: 'image/png'});
    } catch (e) {
      file = null;  // an old browser without File(): a download still works
    }
    let canShare = false;
    try {
      canShare = !!file && typeof navigator.share === 'function' &&
                 typeof navigator.canShare === 'function' && navigator.canShare({files: [file]});
    } catch (e) {
      canShare = false;
    }
    if (!canShare) {
      downloadPicture(blob, name);
      return 'download';
    }
    navigator.share({files: [file]}).catch((e) => {
      // Closing the sheet is the player's choice; any other refusal still gives the file.
      if (e && e.name === 'AbortError') return;
      console.warn('facesling: the share sheet refused the picture (' + (e && e.message) + '); downloading it');
      downloadPicture(blob, name);
    });
    return 'share';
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

  // The data file's download as the runtime reports it, for the progress bar. The hook
  // goes once the data is in: while the runtime has one, it starts the game a timer
  // later than it could, and that wait is a frame or two of a slow phone's start.
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (!m) return;
    progress.value = Number(m[1]) / Number(m[2]);
    if (Number(m[1]) >= Number(m[2])) delete window.Module.setStatus;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus,
    onAbort: (what) => showOverlay('The game stopped (' + what + '). Tap to reload.', true),
    faceslingNotice: notice,
    faceslingOfferPicture: offerPicture,
  };
  if (replay) {
    window.Module.arguments = replay.args;
    window.Module.preRun = [() => stageReplay(replay)];
  }

  // A fault before the game could draw (a data file that did not arrive, say).
  window.addEventListener('error', (e) => {
    if (window.faceslingFirstFrameMs === null && overlay.hidden)
      showOverlay('The game could not start (' + (e.message || 'a file failed') + '). Tap to retry.', true);
  });

  // A stray tap or long-press must not scroll, zoom or open a menu.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

})();
