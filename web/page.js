// The page around the game: checks that WebGL is there, shows a loading bar while the program
// and the shell's data download, starts the game, then fetches each recipe's data in the
// background once the menu is up, so the recipes never compete with the first screen. The art
// sheets are decoded by the browser, off this thread. Also: the service worker for offline play (told to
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

  // The program and the shell's data download side by side; the program compiles as it
  // arrives (instantiateWasm) and makes its shaders while the data may still be on its way.
  const packages = new Map(); // a data package's bytes, handed to its loader (getPreloadedPackage)
  const wasm = fetch('dulcora.wasm', {credentials: 'same-origin'});
  const shellData = download('shell.data');
  addScript('dulcora.js');

  const offline = 'serviceWorker' in navigator && location.protocol !== 'file:';
  if (offline) navigator.serviceWorker.register('sw.js').catch(() => {});

  const recipes = JSON.parse(document.documentElement.dataset.recipes || '[]');
  let started = false;
  let lastLeft = 0;

  const Module = window.Module = {
    canvas: document.getElementById('canvas'),
    dulcoraPending: 0,
    // False until the service worker holds every file of the build (a second visit then plays
    // offline); stays undefined where there is no service worker.
    dulcoraOffline: offline ? false : undefined,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    // The program compiles as it downloads, from the request made above.
    instantiateWasm: (imports, receive) => {
      // A host that sends the program with another type than application/wasm: compiled
      // from its bytes (asked for again, from the browser's cache where it can).
      wasm.then((r) => WebAssembly.instantiateStreaming(r, imports)).catch(() =>
        fetch('dulcora.wasm', {credentials: 'same-origin'}).then((r) => r.arrayBuffer())
          .then((bytes) => WebAssembly.instantiate(bytes, imports)))
        .then((made) => receive(made.instance), fail);
      return {};
    },
    // A package fetched by the page is not downloaded again by its loader.
    getPreloadedPackage: (name) => {
      const bytes = packages.get(name);
      packages.delete(name);
      return bytes || null;
    },
    // Counted down as each data package is unpacked: the program's tasks waiting for a file
    // try again (Module.dulcoraArrivals).
    monitorRunDependencies: (left) => {
      if (left < lastLeft) Module.dulcoraArrivals = (Module.dulcoraArrivals | 0) + 1;
      lastLeft = left;
      if (left !== 0) return;
      begin();
      if (started && requested && Module.dulcoraPending) {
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
    // The program is there: its context and shaders are made while the shell's data may
    // still be downloading; the game starts once that data is in the page's file system.
    postRun: [() => {
      performance.mark('dulcora: program ready');
      Module._dulcora_prepare();
      performance.mark('dulcora: shaders queued');
      begin();
    }],
  };

  // The art sheets, decoded by the browser on its own threads (decode.js) rather than by the
  // program on this one: the renderer asks for a sheet when it is first drawn, holds the frame
  // until the picture is here and uploads it as it is; the map of its opaque blocks follows.
  // Where a browser cannot (no workers, no OffscreenCanvas), the program decodes the sheet.
  const sheets = Module.dulcoraSheets = {
    // A few decoders side by side, started while the files download.
    workers: [],
    turn: 0,
    // Their script is downloaded once for all of them.
    start() {
      // The game waits for them at most a few seconds (then sheets asked for meanwhile wait,
      // or are decoded by the program once their wait runs out).
      const late = new Promise((resolve) => setTimeout(resolve, 3000));
      this.ready = Promise.race([late, this.making()]);
    },
    making() {
      const n = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
      return fetch('decode.js').then((r) => r.ok ? r.blob() : Promise.reject(new Error('decode.js'))).then((js) => {
        const url = URL.createObjectURL(js);
        const up = [];
        for (let i = 0; i < n; ++i) {
          const w = new Worker(url);
          up.push(new Promise((resolve, reject) => {
            w.onmessage = (m) => {
              if (m.data.up) resolve();
              else this.arrived(m.data);
            };
            w.onerror = () => {
              for (const x of this.byPath.values()) if (x.state === 'pending') x.state = 'failed';
              reject(new Error('decode.js'));
            };
          }));
          this.workers.push(w);
        }
        for (const [path, bytes] of this.queued) this.send(path, bytes);
        this.queued = null;
        // Running: what they are sent from now on is decoded at once, whatever this thread does.
        return Promise.all(up);
      }).catch(() => {
        for (const x of this.byPath.values()) if (x.state === 'pending') x.state = 'failed';
        this.queued = null;
        this.broken = true;
      });
    },
    queued: [], // asked for before the decoders were there
    send(path, bytes) {
      const worker = this.workers[this.turn++ % this.workers.length];
      const e = this.byPath.get(path);
      if (e) e.worker = worker;
      worker.postMessage({path, bytes}, [bytes.buffer]);
    },
    // path -> {state: 'pending' | 'ready' | 'taken' | 'failed', at, bitmap, solid}
    byPath: new Map(),
    ask(path) {
      let e = this.byPath.get(path);
      if (e && e.state === 'pending' && performance.now() - e.at > 10000) e.state = 'failed';
      if (e && e.state !== 'taken') return e;
      e = {state: 'pending', at: performance.now()};
      this.byPath.set(path, e);
      try {
        if (this.broken) throw new Error('no decoders');
        const bytes = Module.FS.readFile(path);
        if (this.queued) this.queued.push([path, bytes]);
        else this.send(path, bytes);
      } catch (err) {
        e.state = 'failed';
      }
      return e;
    },
    arrived({path, bitmap, solid, failed}) {
      const e = this.byPath.get(path);
      if (solid !== undefined) {
        if (e) e.solid = solid || 'none';
      } else if (!e || e.state !== 'pending') {
        if (bitmap) bitmap.close(); // forgotten meanwhile
      } else if (failed) {
        e.state = 'failed';
      } else {
        Object.assign(e, {state: 'ready', bitmap});
        performance.mark('dulcora: decoded ' + path);
      }
    },
    // The picture, handed to the renderer once: a later upload (a lost context) decodes the
    // file again.
    take(path) {
      const e = this.byPath.get(path);
      if (!e || e.state !== 'ready') return null;
      const bitmap = e.bitmap;
      Object.assign(e, {state: 'taken', bitmap: null});
      return bitmap;
    },
    // The sheet's opaque blocks, read by the decoder that made its picture once the renderer
    // asks (after the upload): 'none' where they cannot be had.
    takeSolid(path) {
      const e = this.byPath.get(path);
      if (!e || !e.worker) return 'none';
      if (!e.solid) {
        if (!e.solidAsked && e.worker) e.worker.postMessage({path, read: true});
        e.solidAsked = true;
        return null;
      }
      const solid = e.solid;
      this.byPath.delete(path);
      return solid;
    },
    // The sheets of a module that went away.
    forget() {
      for (const e of this.byPath.values()) if (e.bitmap) e.bitmap.close();
      this.byPath.clear();
      for (const w of this.workers) w.postMessage({forget: true});
    },
  };

  sheets.start();

  function begin() {
    if (started || !Module.calledRun || !Module.FS.analyzePath('/data/settings.json').exists) return;
    started = true;
    performance.mark('dulcora: shell data in');
    fill.style.width = '100%';
    // The shell's sheets decode while the program reads its library: the decoders must be
    // there first (their script is small and asked for at the start, so this is a turn or two).
    sheets.ready.then(() => {
      for (const name of Module.FS.readdir('/data/shell'))
        if (name.endsWith('.png')) sheets.ask('/data/shell/' + name);
      Module._dulcora_start(driven ? 1 : 0);
      performance.mark('dulcora: game made');
      whenMenu(requestRecipes);
    });
  }
  // The shell's data: its loader script runs once the bytes are here (and unpacks them at once
  // when the program is already running).
  shellData.then(() => addScript('shell.data.js'));

  // A data package with the loading bar following it.
  function download(name) {
    return new Promise((resolve) => {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', name);
      xhr.responseType = 'arraybuffer';
      xhr.onprogress = (e) => {
        if (e.total && !started) fill.style.width = Math.round(90 * e.loaded / e.total) + '%';
      };
      xhr.onload = () => {
        if (xhr.status !== 200) return fail();
        packages.set(name, xhr.response);
        resolve();
      };
      xhr.onerror = fail;
      xhr.send();
    });
  }
  function fail() {
    show('The game\'s files could not be downloaded. Check the connection and reload the page.');
  }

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
    s.onerror = fail;
    document.body.appendChild(s);
  }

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
