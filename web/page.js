// The page around the game: loading with a progress bar, saved progress in IndexedDB, sound after
// the first touch, a hidden tab paused, the back gesture, full screen on a phone's first tap, and
// the service worker that lets a second visit play offline.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const statusText = document.getElementById('status');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');
  const ratio = Math.min(window.devicePixelRatio || 1, 2);
  const width = Math.max(1, Math.round(window.innerWidth * ratio));
  const height = Math.max(1, Math.round(window.innerHeight * ratio));
  let syncing = false;
  let syncAgain = false;

  function fail(text) {
    loading.style.display = '';
    loading.classList.add('failed');
    statusText.textContent = text;
  }

  const Module = {
    canvas: canvas,
    arguments: ['--data-dir', '/data', '--resources', '/resources', '--screen', width + 'x' + height],
    // The game's log: its error lines are errors of the page too.
    print: function (line) { console.log(line); },
    printErr: function (line) {
      if (/^\[error\]/.test(line)) console.error(line); else console.log(line);
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        statusText.textContent = 'Loading...';
      } else if (!text) {
        loading.style.display = 'none';
      }
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    // The saved progress folder is IndexedDB's, read back before the game starts.
    preRun: [function () {
      Module.FS.mkdir('/data');
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('saved-progress');
      Module.FS.syncfs(true, function (e) {
        if (e) console.warn('Saved progress could not be read from the browser storage: ' + e);
        Module.removeRunDependency('saved-progress');
      });
    }],
    // After every store write (the game calls it): one copy to IndexedDB at a time, the last write last.
    grelSyncStore: function () {
      if (syncing) { syncAgain = true; return; }
      syncing = true;
      Module.FS.syncfs(false, function (e) {
        syncing = false;
        if (e) console.warn('Saved progress could not be written to the browser storage: ' + e);
        if (syncAgain) { syncAgain = false; Module.grelSyncStore(); }
      });
    },
    // Read by the browser tests: whether a copy to IndexedDB is still under way.
    grelSyncing: function () { return syncing || syncAgain; }
  };
  // A link may open one scene of the build directly: index.html?scene=Game2.
  const scene = new URLSearchParams(location.search).get('scene');
  if (scene && /^[A-Za-z0-9_]{1,64}$/.test(scene)) Module.arguments.push('--scene', scene);
  window.Module = Module;

  // Browsers allow sound only after a gesture: the first touch, click or key starts it.
  function resumeSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  // A phone's first tap asks for full screen (it, too, needs a gesture).
  let askedFullScreen = false;
  function firstGesture(e) {
    resumeSound();
    if (!askedFullScreen && e.pointerType === 'touch' && document.documentElement.requestFullscreen) {
      askedFullScreen = true;
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
  }
  window.addEventListener('pointerdown', firstGesture, true);
  window.addEventListener('touchend', resumeSound, true);
  window.addEventListener('keydown', resumeSound, true);

  // A hidden tab pauses like a lost focus.
  document.addEventListener('visibilitychange', function () {
    if (Module._grel_web_set_hidden) Module._grel_web_set_hidden(document.hidden ? 1 : 0);
  });

  // The back gesture goes back one entry of the page's history: one of our own, kept in front,
  // so that it opens the pause panel instead of leaving the game.
  history.pushState({ grel: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ grel: 'game' }, '');
    if (Module._grel_web_back) Module._grel_web_back();
  });

  window.addEventListener('error', function (e) { fail('The game could not start: ' + e.message); });
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Offline play is not available: ' + e);
      });
    });
  }
})();
