// Figures of the browser build in headless Chromium as a phone (not a test: it reports).
//   node tests/web/bench.js        (after scripts/web --build)
// Sizes of the program and of what a first visit downloads (before the first frame, before
// the menu, in all against the site's size), time from navigation to the first frame on
// loopback against a trivial WebGL page fetching the same files in the same run, memory with
// each recipe loaded, and pacing on recipe 1's shopping screen with a finger moving an item
// for 20 s.
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const zlib = require('zlib');
const {launch, GamePage, PHONE, SITE} = require('./browser.js');
const {serve} = require('./serve.js');

const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';

// One first visit of the game (a fresh context: nothing cached), then one of a trivial WebGL
// page that fetches the same files the game fetched before its first frame and clears its
// canvas once: what the network and the browser cost, without the game's own work.
async function firstVisit(env) {
  const served = env.server.served;
  const sum = (from, to) => served.slice(from, to).reduce((n, r) => n + r.bytes, 0);
  const ctx = await env.browser.newContext(PHONE);
  // The first frame on the screen: the animation frame after the one the game drew its first
  // picture in, as the trivial page's (the same yardstick for any build of the page).
  await ctx.addInitScript(() => document.addEventListener('dulcora', (e) => {
    if (e.detail.what === 'firstFrame' && !window.presentedMs)
      requestAnimationFrame(() => { window.presentedMs = performance.now(); });
  }));
  const page = await ctx.newPage();
  const g = new GamePage(page);
  g.cdp = await ctx.newCDPSession(page);
  const from = served.length;
  await page.goto(env.url);
  const first = await g.until(() => window.presentedMs);
  // The notice of a first visit, agreed to by touch; the menu comes after the splash.
  await g.until(() => JSON.parse(dulcoraDrive('{"cmd":"point","path":"mv_terms.btnAgree"}')).ok);
  await g.touch('mv_terms.btnAgree');
  // What the page itself fetched before its first frame, and when the last of the files
  // the first frame needs (the program and the shell's data) arrived: the rest is the
  // game's own start-up work.
  const {startup, files} = await g.run(() => {
    const got = performance.getEntriesByType('resource').filter((e) => e.responseEnd < window.presentedMs);
    const needed = got.filter((e) => /\/(dulcora\.(js|wasm)|shell\.data(\.js)?|page\.js|decode\.js)$/.test(e.name));
    return {startup: window.presentedMs - Math.max(...needed.map((e) => e.responseEnd)),
            files: got.map((e) => new URL(e.name).pathname)};
  });
  await g.until(() => {
    const shell = JSON.parse(dulcoraDrive('{"cmd":"fields"}')).shell;
    return shell.screen === 'home' && shell.firstTimePlay === false;
  }, null, {interval: 20});
  // Bytes the page itself received before its first frame and before the menu was up.
  const {beforeFirst, beforeMenu} = await g.run(() => {
    const got = performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'));
    const upTo = (t) => got.filter((e) => e.responseEnd <= t).reduce((n, e) => n + e.encodedBodySize, 0);
    return {beforeFirst: upTo(window.presentedMs), beforeMenu: upTo(Module.menuMs || performance.now())};
  });
  // Everything a first visit moves: the recipes' data and the offline copy.
  await g.run(() => navigator.serviceWorker.ready.then(() => true));
  await g.until(() => Module.dulcoraPending === 0 && Module.dulcoraOffline !== false, null, {timeout: 60000});
  await page.waitForTimeout(500);
  const atEnd = served.length;
  await ctx.close();

  const tctx = await env.browser.newContext(PHONE);
  const tpage = await tctx.newPage();
  await tctx.route('**/trivial.html', (route) => route.fulfill({contentType: 'text/html', body: `<!doctype html>
<canvas id="c" width="800" height="600"></canvas><script>
Promise.all(${JSON.stringify(files.map((u) => u.slice(1)))}.map((f) => fetch(f).then((r) => r.arrayBuffer()))).then(() => {
  const gl = document.getElementById('c').getContext('webgl');
  gl.clearColor(1, 0.5, 0.5, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(() => { window.firstFrameMs = performance.now(); });
});
</script>`}));
  await tpage.goto(env.url + 'trivial.html');
  await tpage.waitForFunction(() => window.firstFrameMs, null, {timeout: 30000});
  const trivial = await tpage.evaluate(() => window.firstFrameMs);
  await tctx.close();
  return {first, trivial, startup, beforeFirst, beforeMenu, visit: sum(from, atEnd), files};
}

function report(label, site, runs) {
  const siteBytes = fs.readdirSync(site).reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
  const median = (xs) => [...xs].sort((p, q) => p - q)[Math.floor(xs.length / 2)];
  const m = (k) => median(runs.map((r) => r[k]));
  const list = (f) => runs.map((r) => f(r).toFixed(2)).join(', ');
  console.log(`${label}: files before the first frame: ${runs[0].files.join(' ')}`);
  console.log(`${label}: bytes before the first frame: ${mb(m('beforeFirst'))}; before the menu: ${mb(m('beforeMenu'))}`);
  console.log(`${label}: a first visit moves ${mb(m('visit'))}, ${(m('visit') / siteBytes).toFixed(2)}x the site's ${mb(siteBytes)}`);
  console.log(`${label}: first frame after navigation: median ${m('first').toFixed(0)} ms (${runs.map((r) => r.first.toFixed(0)).join(', ')}); ` +
              `the trivial page ${m('trivial').toFixed(0)} ms (${runs.map((r) => r.trivial.toFixed(0)).join(', ')}); ` +
              `ratio ${median(runs.map((r) => r.first / r.trivial)).toFixed(2)}x (${list((r) => r.first / r.trivial)})`);
  console.log(`${label}: start-up work after the downloads: median ${m('startup').toFixed(0)} ms (${runs.map((r) => r.startup.toFixed(0)).join(', ')})`);
}

(async () => {
  const wasm = fs.readFileSync(path.join(SITE, 'dulcora.wasm'));
  console.log(`wasm: ${mb(wasm.length)}, ${kb(zlib.gzipSync(wasm, {level: 9}).length)} gzipped`);
  console.log(`load average at the start: ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);

  // A host without validators, as the plainest static host: a file fetched twice is then
  // downloaded twice.
  const env = await launch({validators: false});
  // DULCORA_WEB_BASELINE=SITE_DIR: another build's site (the one before a change), its first
  // visits taking turns with this build's in the same run, each beside its own trivial page.
  const baseline = process.env.DULCORA_WEB_BASELINE;
  const before = baseline && {...env, server: await serve(baseline, 0, {validators: false})};
  if (before) before.url = `http://127.0.0.1:${before.server.address().port}/`;
  try {
    const rounds = Number(process.env.DULCORA_BENCH_ROUNDS || 5);
    const runs = [], runsBefore = [];
    for (let i = 0; i < rounds; ++i) {
      if (before) runsBefore.push(await firstVisit(before));
      runs.push(await firstVisit(env));
    }
    if (before) report('before', baseline, runsBefore);
    report(before ? 'after' : 'this build', SITE, runs);
    console.log(`load average at the end: ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
    if (process.env.DULCORA_BENCH_ONLY === 'startup') return;

    // Memory with each recipe loaded, on the driver's clock.
    const heapOf = async (g, ctx) => {
      const cdp = await ctx.newCDPSession(g.page);
      await cdp.send('HeapProfiler.collectGarbage');
      const {usedSize} = await cdp.send('Runtime.getHeapUsage');
      await cdp.detach();
      const {heapBytes, heapInUse} = await g.run(() => dulcoraStats());
      return {usedSize, wasmBytes: heapBytes, inUse: heapInUse};
    };
    for (const id of [1, 2, 3]) {
      const ctx = await env.browser.newContext(PHONE);
      const g = await GamePage.open(ctx, env.url);
      await g.toMenu();
      await g.touch('mv' + id);
      await g.advance(1100);
      await g.settle();
      await g.waitFor(async () => (await g.state()).module === 'recipe' + id && (await g.settle()) === 0, 5000);
      await g.advance(2000);
      await g.page.waitForTimeout(300);
      const h = await heapOf(g, ctx);
      console.log(`memory with recipe ${id} loaded: JS heap ${mb(h.usedSize)} + wasm memory ${mb(h.wasmBytes)} ` +
                  `(${mb(h.inUse)} of it in use) = ${mb(h.usedSize + h.wasmBytes)}`);
      await ctx.close();
    }

    // Real time from here on: the game's clock is the browser's. DULCORA_BENCH_SCALE=1 runs
    // the same at one device pixel per CSS pixel, to tell drawing costs from the rest.
    const scale = Number(process.env.DULCORA_BENCH_SCALE || PHONE.deviceScaleFactor);
    const ctx = await env.browser.newContext({...PHONE, deviceScaleFactor: scale});
    const g = await GamePage.open(ctx, env.url, {driven: false});
    await g.toMenu();
    await g.touch('mv1');
    await g.until(() => {
      const s = JSON.parse(dulcoraDrive('{"cmd":"query","path":"@module.playBtn"}'));
      return s.exists && JSON.parse(dulcoraDrive('{"cmd":"point","path":"@module.playBtn"}')).ok;
    }, null, {interval: 100});
    await g.touch('@module.playBtn');
    await g.until(() => JSON.parse(dulcoraDrive('{"cmd":"point","path":"@module.lev1"}')).ok &&
                        JSON.parse(dulcoraDrive('{"cmd":"query","path":"@module.lev1"}')).mouseEnabled, null, {interval: 100});
    await g.touch('@module.lev1');
    await g.until(() => JSON.parse(dulcoraDrive('{"cmd":"fields"}')).module.checkNum1 === 1, null, {interval: 100});
    const heap = () => heapOf(g, ctx);

    // A finger holding a shelf item and moving it about, 20 s at the display's pace.
    const a = await g.cmd({cmd: 'point', path: '@module.a1'});
    const cdp = await ctx.newCDPSession(g.page);
    const at = (x, y) => g.toPage(x, y);
    let p = await at(a.x, a.y);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [p]});
    await g.run(() => Module._dulcora_stats_reset());
    const t0 = Date.now();
    for (let i = 0; Date.now() - t0 < 20000; ++i) {
      p = await at(a.x + 150 * Math.sin(i / 10), a.y + 60 * Math.cos(i / 13));
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
      await g.page.waitForTimeout(16);
    }
    const s = await g.run(() => dulcoraStats());
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const secs = (Date.now() - t0) / 1000;
    console.log(`shopping with a moving finger, ${secs.toFixed(1)} s: ${(s.presents / secs).toFixed(1)} frames presented/s, ` +
                `${(s.ticks / secs).toFixed(1)} animation frames/s, ${s.lateTicks} later than two stage frames, ` +
                `worst gap ${s.worstGapMs.toFixed(0)} ms; program time per frame mean ${(s.busyMs / s.ticks).toFixed(1)} ms, ` +
                `worst ${s.worstBusyMs.toFixed(0)} ms`);
    const h2 = await heap();
    console.log(`memory after: JS heap ${mb(h2.usedSize)} + wasm memory ${mb(h2.wasmBytes)} = ${mb(h2.usedSize + h2.wasmBytes)}`);
    if (g.errors.length) console.log('page errors:', g.errors);
  } finally {
    await env.browser.close();
    env.server.close();
    if (before) before.server.close();
  }
})();
