// The page around the game: checks that WebGL is there, shows a loading bar while the shell's
// data downloads, starts the game, then fetches each recipe's data in the background once the
// menu is up, so the recipes never compete with the first screen. Also: the service worker for offline play (told to
// keep the build once the recipes are in, from what the page already fetched), the back
// button, and full screen in landscape on the first tap where the browser allows it. After
// Quit, the end panel, whose button plays again.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const driven = params.has('drive');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');
  const ended = document.getElementById('ended');
  document.getElementById('again').addEventListener('click', () => Module._dulcora_restart());

  function show(text) {
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    loading.hidden = true;
  }

  // The game's own context, made here with the attributes the program asks for (it then gets
  // this one back): a throwaway context just to ask would cost as much again (a second of a
  // phone's start-up under a software renderer).
  function hasWebGL() {
    try {
      return !!document.getElementById('canvas').getContext('webgl', {
        alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true});
    } catch (e) {
      return false;
    }
  }

  const noWebGL = 'This game needs WebGL, which this browser does not offer right now. ' +
      'Try another browser, or switch on hardware acceleration in this one\'s settings.';
  if (!hasWebGL()) {
    show(noWebGL);
    return;
  }

  const offline = 'serviceWorker' in navigator && location.protocol !== 'file:';
  if (offline) navigator.serviceWorker.register('sw.js').catch(() => {});

  const recipes = JSON.parse(document.documentElement.dataset.recipes || '[]');
  let started = false;

  const Module = window.Module = {
    canvas: document.getElementById('canvas'),
    dulcoraPending: 0,
    // False until the service worker holds every file of the build (a second visit then plays
    // offline); stays undefined where there is no service worker.
    dulcoraOffline: offline ? false : undefined,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    // Downloads report "Downloading data... (loaded/total)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && !started) fill.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
    },
    monitorRunDependencies: (left) => {
      if (started && requested && left === 0 && Module.dulcoraPending) {
        Module.dulcoraPending = 0;
        keepOffline();
      }
    },
    onGameEvent: (what, detail) => {
      if (what === 'firstFrame') {
        loading.hidden = true;
        Module.firstFrameMs = Number(detail);
      } else if (what === 'noWebGL') {
        show(noWebGL);
      } else if (what === 'ended') {
        ended.hidden = false;
      } else if (what === 'started') {
        ended.hidden = true;
      } else if (what === 'error') {
        show('The game could not start: ' + detail);
      }
      document.dispatchEvent(new CustomEvent('dulcora', {detail: {what, detail}}));
    },
    postRun: [() => {
      started = true;
      fill.style.width = '100%';
      Module._dulcora_start(driven ? 1 : 0);
      whenMenu(requestRecipes);
    }],
  };

  // The recipes' art, while the child looks at the menu. A recipe chosen before it is all
  // there waits for it (the game holds its loading work while a package is pending).
  let requested = false;
  function requestRecipes() {
    if (requested || !started) return;
    requested = true;
    Module.recipesAsked = true;
    if (!recipes.length) return keepOffline();
    Module.dulcoraPending = 1;
    for (const id of recipes) addScript(id + '.data.js');
  }
  // The menu itself: the shell says "home" from the start, and leaves its first-time flag
  // once the splash is over.
  function menuUp() {
    try {
      const shell = JSON.parse(window.dulcoraDrive('{"cmd":"fields"}')).shell || {};
      return shell.screen === 'home' && shell.firstTimePlay === false;
    } catch (e) {
      return false;
    }
  }
  function whenMenu(then) {
    const look = () => {
      if (requested) return;
      if (menuUp()) {
        Module.menuMs = performance.now();
        then();
      } else {
        setTimeout(look, 100);
      }
    };
    look();
  }
  // Before the game's own handlers see it: a touch on a recipe finds its package requested,
  // even if it comes before the next look.
  for (const type of ['touchstart', 'mousedown', 'keydown'])
    addEventListener(type, () => { if (!requested && started && menuUp()) requestRecipes(); },
                     {capture: true, passive: true});

  // Everything the page needed has come through the network once; the service worker keeps
  // the build from the browser's cache (no second download) and says when it has it all.
  function keepOffline() {
    if (!offline) return;
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data === 'kept') Module.dulcoraOffline = true;
    });
    // Only this origin's files the page itself received in this visit (fresh, this build's).
    const fetched = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .map((e) => new URL(e.name)).filter((u) => u.origin === location.origin).map((u) => u.pathname);
    navigator.serviceWorker.ready.then((reg) => reg.active && reg.active.postMessage({what: 'keep', fetched}))
      .catch(() => {});
  }

  // The automation driver: a command line in, the answer line out.
  window.dulcoraDrive = (line) => Module.UTF8ToString(Module.ccallDrive(line));
  Module.ccallDrive = (line) => {
    const n = Module.lengthBytesUTF8 ? Module.lengthBytesUTF8(line) + 1 : line.length * 4 + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(line, p, n);
    const r = Module._dulcora_drive(p);
    Module._free(p);
    return r;
  };
  window.dulcoraStats = () => JSON.parse(Module.UTF8ToString(Module._dulcora_stats()));

  // A recipe's package that cannot be downloaded must not keep the game waiting for it: the
  // recipe's loading then fails the way a broken file does, and the menu stays usable.
  addEventListener('error', (e) => {
    if (started && /NetworkError for/.test(String(e.message))) Module.dulcoraPending = 0;
  });

  function addScript(src) {
    const s = document.createElement('script');
    s.src = src;
    s.async = false;
    s.onerror = () => show('The game\'s files could not be downloaded. Check the connection and reload the page.');
    document.body.appendChild(s);
  }
  addScript('shell.data.js');
  addScript('dulcora.js');

  // The browser's back button is the game's back key; the page itself stays.
  history.pushState({dulcora: true}, '');
  addEventListener('popstate', () => {
    history.pushState({dulcora: true}, '');
    if (Module._dulcora_back) Module._dulcora_back();
  });

  // Full screen and landscape on the first tap, where the browser allows it.
  let asked = false;
  addEventListener('touchend', () => {
    if (asked || driven || navigator.webdriver) return;
    asked = true;
    const el = document.documentElement;
    const req = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!req) return;
    Promise.resolve(req.call(el, {navigationUI: 'hide'}))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }, {capture: true, passive: true});
})();
