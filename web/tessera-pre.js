// The page's side of the web build: the save folder in IndexedDB, one saving tab per profile, the page's
// life (hidden, back, leaving), sound after the first touch, and failures said in words on the page.
(function () {
  var params = new URLSearchParams(location.search);
  var notice = function (text, fatal) {
    if (typeof window.tesseraNotice === 'function') window.tesseraNotice(text, fatal);
  };
  Module.tesseraFailed = function (text) { notice(text, true); };
  var ended = false;
  Module.tesseraEnded = function () {
    ended = true;
    notice('You left Tessera. Your progress is saved; reload the page to play again.', true);
  };
  Module.onAbort = function (what) {
    if (!Module.calledRun) {
      notice('Tessera could not be loaded (' + what + '). Check the connection and reload the page.', true);
      return;
    }
    notice('Tessera stopped with an error. Reload the page to start it again; your saved progress is kept.', true);
  };
  // The game reads its pictures and sounds from the packed files itself. Without these emscripten also
  // hands each to the browser to decode (an Image per picture, an Audio element per sound) and holds
  // the start until every one of them has loaded.
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;
  Module.printErr = function (text) { console.warn(text); };
  Module.print = function (text) { console.log(text); };

  // The page's query: phone=1 runs the simulated phone (ads, video, share sheet); date and seed fix the
  // day and the dealing, as on the command line.
  var args = [];
  if (params.get('date')) args.push('--date', params.get('date'));
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('debug')) args.push('--debug');
  var phone = params.get('phone') === '1';
  if (phone) args.push('--device', '/phone.json');
  Module.arguments = args;

  // Saving: IndexedDB keeps /data; only the tab that holds the profile's lock writes it back.
  var saving = { allowed: true, running: false, again: false, available: typeof indexedDB !== 'undefined' };
  Module.tesseraSaving = saving;
  Module.tesseraPersist = function () {
    if (!saving.allowed || !saving.available) return;
    if (saving.running) { saving.again = true; return; }
    saving.running = true;
    FS.syncfs(false, function (err) {
      saving.running = false;
      if (err) {
        console.error('saving to IndexedDB failed', err);
        notice('Your progress could not be saved in this browser (its storage refused it).', false);
      } else {
        saving.lastSaved = Date.now();
      }
      if (saving.again) { saving.again = false; Module.tesseraPersist(); }
    });
  };

  function takeProfileLock(done) {
    if (!navigator.locks || !navigator.locks.request) { done(true); return; }
    navigator.locks.request('tessera-profile', { ifAvailable: true }, function (lock) {
      if (!lock) { done(false); return undefined; }
      done(true);
      return new Promise(function () {});  // held while the page lives
    }).catch(function () { done(true); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    if (phone) {
      FS.writeFile('/phone.json', JSON.stringify({
        online: { params: { ad_provider: 'admob=1;vg=1', ad_opts: 'full_on=1;rewardedvideo_on=1',
                            full_opts_extra: 'times=2;full_seq=f;video_cap=5', full_opts: 'admob_f=1',
                            video_opts: 'vg_v=1' } },
        networks: { admob: { fills: true, loadDelay: 1 }, vg: { fills: true, video: 'complete', videoSeconds: 15 } },
        share: 'success'
      }));
    }
    if (!saving.available) {
      saving.allowed = false;
      notice('This browser keeps no storage for this page (private mode?): you can play, but nothing is saved.', false);
      return;
    }
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tessera-saves');
    takeProfileLock(function (owner) {
      FS.syncfs(true, function (err) {
        if (err) {
          console.error('reading IndexedDB failed', err);
          saving.allowed = false;
          notice('Your saved progress could not be read in this browser; this visit saves nothing.', false);
        } else if (!owner) {
          // Another tab saves this profile: this one reads the saves and writes nothing.
          saving.allowed = false;
          FS.readdir('/data').forEach(function (name) {
            if (name !== '.' && name !== '..') FS.chmod('/data/' + name, 292);  // r--r--r--
          });
          FS.chmod('/data', 365);  // r-xr-xr-x
          notice('Tessera is open in another tab: this tab shows your progress but does not save.', false);
        }
        removeRunDependency('tessera-saves');
      });
    });
  });

  // The page's life: hidden is a phone's pause, and the back gesture is the back key.
  document.addEventListener('visibilitychange', function () {
    if (Module.calledRun && Module._tessera_page_hidden) Module._tessera_page_hidden(document.hidden ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    if (Module.calledRun && Module._tessera_page_hidden) Module._tessera_page_hidden(1);
  });
  history.replaceState({ tessera: 'home' }, '');
  history.pushState({ tessera: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (ended) { history.back(); return; }  // the game has left: back leaves the page too
    history.pushState({ tessera: 'game' }, '');
    if (Module.calledRun && Module._tessera_back) Module._tessera_back();
  });

  // Browsers start sound only after a touch: the game opens its sound output on the first one (SDL makes
  // its audio context then), and a context the browser still holds back is resumed on the next. Any input
  // also wakes the loop from its nap at once.
  var wake = function () {
    if (Module.calledRun && Module._tessera_wake) Module._tessera_wake();
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  ['pointerdown', 'touchstart', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });

  // Links (the store page, a promotion) open in a new tab that gets no hold on this one.
  var openWindow = window.open.bind(window);
  window.open = function (url, target, features) {
    return openWindow(url, target || '_blank', features ? features + ',noopener,noreferrer' : 'noopener,noreferrer');
  };

  // For tests and tools: the scene tree as the headless driver dumps it.
  window.tessera = {
    dumpScene: function () {
      if (!Module.calledRun) return null;
      var ptr = Module._tessera_dump_scene();
      var text = UTF8ToString(ptr);
      Module._free(ptr);
      return JSON.parse(text);
    },
    drawnFrames: function () { return Module.calledRun ? Module._tessera_drawn_frames() : 0; },
    saving: saving,
    module: Module
  };
})();
