// Figures of the browser build in headless Chromium as a phone (not a test: it reports).
//   node tests/web/bench.js        (after scripts/web --build)
// Sizes of the program and of what the first screen downloads, time from navigation to the
// first frame on loopback, pacing on recipe 1's shopping screen with a finger moving an
// item for 20 s, and memory with the recipe loaded.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {launch, GamePage, PHONE, SITE} = require('./browser.js');

const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';

(async () => {
  const wasm = fs.readFileSync(path.join(SITE, 'dulcora.wasm'));
  console.log(`wasm: ${mb(wasm.length)}, ${kb(zlib.gzipSync(wasm, {level: 9}).length)} gzipped`);

  const env = await launch();
  try {
    // First visits: a fresh context each, nothing cached.
    const firsts = [];
    let firstScreenBytes = 0;
    for (let i = 0; i < 5; ++i) {
      const ctx = await env.browser.newContext(PHONE);
      const page = await ctx.newPage();
      let bytes = 0, counting = true;
      page.on('response', async (r) => {
        if (!counting) return;
        // A recipe's package comes after the first frame; the rest is needed for it.
        if (!/\/recipe[^/]*\.data(\.js)?$/.test(r.url())) bytes += Number(r.headers()['content-length'] || 0);
      });
      await page.goto(env.url);
      await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, {timeout: 30000});
      counting = false;
      firsts.push(await page.evaluate(() => Module.firstFrameMs));
      firstScreenBytes = Math.max(firstScreenBytes, bytes);
      await ctx.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`data for the first screen: ${mb(firstScreenBytes)}`);
    console.log(`first frame after navigation: median ${firsts[2].toFixed(0)} ms (of ${firsts.map((t) => t.toFixed(0)).join(', ')})`);

    // Real time from here on: the game's clock is the browser's. DULCORA_BENCH_SCALE=1 runs
    // the same at one device pixel per CSS pixel, to tell drawing costs from the rest.
    const scale = Number(process.env.DULCORA_BENCH_SCALE || PHONE.deviceScaleFactor);
    const ctx = await env.browser.newContext({...PHONE, deviceScaleFactor: scale});
    const g = await GamePage.open(ctx, env.url, {driven: false});
    await g.toMenu();
    await g.touch('mv1');
    await g.page.waitForFunction(() => {
      const s = JSON.parse(dulcoraDrive('{"cmd":"query","path":"@module.playBtn"}'));
      return s.exists && JSON.parse(dulcoraDrive('{"cmd":"point","path":"@module.playBtn"}')).ok;
    }, null, {timeout: 30000, polling: 100});
    await g.touch('@module.playBtn');
    await g.page.waitForFunction(() => JSON.parse(dulcoraDrive('{"cmd":"point","path":"@module.lev1"}')).ok &&
                                       JSON.parse(dulcoraDrive('{"cmd":"query","path":"@module.lev1"}')).mouseEnabled,
                                 null, {timeout: 30000, polling: 100});
    await g.touch('@module.lev1');
    await g.page.waitForFunction(() => JSON.parse(dulcoraDrive('{"cmd":"fields"}')).module.checkNum1 === 1, null,
                                 {timeout: 30000, polling: 100});
    const heap = async () => {
      const cdp = await ctx.newCDPSession(g.page);
      await cdp.send('HeapProfiler.collectGarbage');
      const {usedSize} = await cdp.send('Runtime.getHeapUsage');
      await cdp.detach();
      const {heapBytes, heapInUse} = await g.page.evaluate(() => dulcoraStats());
      return {usedSize, wasmBytes: heapBytes, inUse: heapInUse};
    };
    const h = await heap();
    console.log(`memory with recipe 1 loaded: JS heap ${mb(h.usedSize)} + wasm memory ${mb(h.wasmBytes)} ` +
                `(${mb(h.inUse)} of it in use) = ${mb(h.usedSize + h.wasmBytes)}`);

    // A finger holding a shelf item and moving it about, 20 s at the display's pace.
    const a = await g.cmd({cmd: 'point', path: '@module.a1'});
    const cdp = await ctx.newCDPSession(g.page);
    const at = (x, y) => g.toPage(x, y);
    let p = await at(a.x, a.y);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [p]});
    await g.page.evaluate(() => Module._dulcora_stats_reset());
    const t0 = Date.now();
    for (let i = 0; Date.now() - t0 < 20000; ++i) {
      p = await at(a.x + 150 * Math.sin(i / 10), a.y + 60 * Math.cos(i / 13));
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
      await g.page.waitForTimeout(16);
    }
    const s = await g.page.evaluate(() => dulcoraStats());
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
  }
})();
