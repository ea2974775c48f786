// The browser build played in headless Chromium as a phone, by touch.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const {launch, GamePage, PHONE, SITE, nativeDriver} = require('./browser.js');
const {serve} = require('./serve.js');
const {shippedSettings, useSettings} = require('./settings.js');

// Pictures of what the tests saw, to look at after a run.
const SHOTS = path.join(SITE, '..', 'test-shots');
fs.mkdirSync(SHOTS, {recursive: true});
const shot = (name) => path.join(SHOTS, name);

let env;
test.before(async () => { env = await launch(); });
test.after(async () => {
  if (!env) return;
  await env.browser.close();
  env.server.close();
});

async function phone() { return env.browser.newContext(PHONE); }

async function startRecipe1(g) {
  assert.equal((await g.touch('mv1')).ok, true);
  await g.advance(1100);
  assert.equal(await g.settle(), 0, 'the recipe loads');
  assert.ok(await g.waitFor(async () => (await g.query('@module')).label === 'startpage', 1000));
}

async function fields(g) { return (await g.fields()).module; }

test('a first visit agrees to the notice, opens recipe 1 and shops by touch', {timeout: 120000}, async () => {
  const ctx = await phone();
  const g = await GamePage.open(ctx, env.url);
  await g.advance(200);
  assert.equal((await g.query('mv_terms')).frame, 2, 'the notice greets a first visit');
  const audio = () => g.page.evaluate(() => {
    const a = Module.dulcoraAudio;
    let peak = 0;
    for (const v of a.voices.values()) for (const x of v.src.buffer.getChannelData(0)) peak = Math.max(peak, Math.abs(x));
    return {state: a.ctx.state, voices: a.voices.size, peak};
  });
  await g.toMenu();
  const sound = await audio();
  assert.equal(sound.state, 'running');
  assert.ok(sound.voices >= 1 && sound.peak > 0.05, `the menu music sounds: ${JSON.stringify(sound)}`);
  const s = await g.state();
  assert.equal(s.shell.screen, 'home');
  assert.equal(s.storeFile.agree_privacy, 1, 'agreeing is kept in the browser storage at once');
  await startRecipe1(g);
  assert.equal((await g.state()).module, 'recipe1');

  assert.ok(await g.waitFor(async () => (await g.cmd({cmd: 'point', path: '@module.playBtn'})).ok, 6000));
  assert.equal((await g.touch('@module.playBtn')).ok, true);
  assert.ok(await g.waitFor(async () => (await g.query('@module')).label === 'Levelselect', 2000));
  assert.ok(await g.waitFor(async () => (await g.query('@module.lev1')).mouseEnabled === true &&
                                        (await g.cmd({cmd: 'point', path: '@module.lev1'})).ok, 8000));
  assert.equal((await g.touch('@module.lev1')).ok, true);
  assert.ok(await g.waitFor(async () => (await g.query('@module')).label === 'Level1', 2000));

  // The first thing the cook asks for, dragged into the tray with a finger.
  assert.ok(await g.waitFor(async () => (await fields(g)).checkNum1 === 1, 10000));
  await g.advance(200);
  const wanted = (await fields(g)).result[0];
  let bought = false;
  for (let n = 1; n <= 30 && !bought; ++n) {
    const item = await g.query('@module.a' + n);
    if (!item.exists || !item.visible) continue;
    await g.swipe('@module.a' + n, '@module.trayMc');
    await g.advance(300);
    bought = (await fields(g)).checkNum2 === 1;
  }
  assert.ok(bought, `an item of kind ${wanted} went into the tray`);
  await g.page.screenshot({path: shot('shopping.png')});
  assert.deepEqual(g.errors, []);
  await ctx.close();
});

test('the browser\'s back button opens the pause dialog, and a hidden page pauses the game', {timeout: 120000}, async () => {
  const ctx = await phone();
  const g = await GamePage.open(ctx, env.url);
  await g.toMenu();
  await g.page.goBack();
  await g.page.waitForTimeout(100); // the history step arrives as an event
  await g.advance(1000);
  const dialog = await g.query('mv_exit');
  assert.equal(dialog.frame, 2, 'the dialog of the menu');
  assert.ok(dialog.scaleX > 0.8, `the dialog came up (scale ${dialog.scaleX})`);
  assert.equal(new URL(g.page.url()).pathname, '/', 'the page stays');

  // The browser hides the page (another tab, the phone locked) and shows it again.
  const visibility = (hidden) => g.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  let s = await g.state();
  assert.equal(s.frameRate, 0);
  assert.deepEqual(s.sounds, []);
  await visibility(false);
  assert.equal((await g.state()).frameRate, 30);
  await ctx.close();
});

test('the menu drawn with WebGL matches the desktop software renderer\'s picture of the same frame', {timeout: 120000}, async (t) => {
  // The same first visit, command for command, in the page and in the desktop program.
  const native = nativeDriver();
  const ctx = await phone();
  const g = await GamePage.open(ctx, env.url);
  try {
    const both = async (command) => [await g.cmd(command), await native.cmd(command)];
    await both({cmd: 'advance', ms: 200});
    assert.equal((await g.touch('mv_terms.btnAgree')).ok, true);
    assert.equal((await native.cmd({cmd: 'tap', path: 'mv_terms.btnAgree'})).ok, true);
    // Neither names a promotion server (the shipped settings), so the splash keeps its minimum.
    for (let i = 0; i < 120; ++i) {
      await both({cmd: 'settle', timeout_ms: 0});
      await both({cmd: 'advance', ms: 100});
    }
    const [web, desk] = await both({cmd: 'state'});
    assert.equal(web.shell.screen, 'home');
    assert.equal(desk.shell.screen, 'home');
    assert.equal(web.time_ms, desk.time_ms);
    const file = path.join(native.store, 'menu.png');
    assert.equal((await native.cmd({cmd: 'screenshot', path: file})).ok, true);
    await g.page.waitForTimeout(300); // a presented frame
    const shown = await g.page.screenshot({path: shot('menu.png')});
    const diff = await g.page.evaluate(async ([desktop, png]) => {
      const soft = await (await fetch('data:image/png;base64,' + desktop)).blob();
      const seen = await (await fetch('data:image/png;base64,' + png)).blob();
      // The stage's box on the canvas, in the screenshot's pixels.
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      const scale = Math.min(c.width / 800, c.height / 600);
      const k = devicePixelRatio * r.width / c.width;
      const bw = Math.round(800 * scale) * k, bh = Math.round(600 * scale) * k;
      const bx = (r.left * devicePixelRatio) + Math.floor((c.width - Math.round(800 * scale)) / 2) * k;
      const by = (r.top * devicePixelRatio) + Math.floor((c.height - Math.round(600 * scale)) / 2) * k;
      const pixels = async (blob, crop) => {
        const img = await createImageBitmap(blob);
        const cv = new OffscreenCanvas(800, 600);
        const x = cv.getContext('2d');
        if (crop) x.drawImage(img, crop[0], crop[1], crop[2], crop[3], 0, 0, 800, 600);
        else x.drawImage(img, 0, 0);
        return x.getImageData(0, 0, 800, 600).data;
      };
      const a = await pixels(soft), b = await pixels(seen, [bx, by, bw, bh]);
      let sum = 0, far = 0;
      for (let i = 0; i < a.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(a[i + k] - b[i + k]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 64) ++far;
      }
      return {mean: sum / (800 * 600 * 3), far: far / (800 * 600)};
    }, [fs.readFileSync(file).toString('base64'), shown.toString('base64')]);
    t.diagnostic(`mean difference ${diff.mean.toFixed(3)}, far apart ${(diff.far * 100).toFixed(3)} %`);
    // Resampling the phone's picture down to the stage softens edges; the pictures agree.
    assert.ok(diff.mean < 4, `mean difference ${diff.mean.toFixed(2)} per channel`);
    assert.ok(diff.far < 0.01, `${(diff.far * 100).toFixed(2)} % of pixels far apart`);
  } finally {
    await native.close();
    await ctx.close();
  }
});

test('the store survives a reload, and a second visit plays with the server gone', {timeout: 120000}, async () => {
  // A server of its own, to stop.
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const ctx = await phone();
  let g = await GamePage.open(ctx, url, {driven: false});
  // The service worker has every file of the build once it is active.
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await g.page.close();
  g = await GamePage.open(ctx, url);
  await g.toMenu();
  assert.equal((await g.state()).storeFile.agree_privacy, 1);
  await g.page.reload();
  await g.page.waitForFunction(() => window.Module && Module.firstFrameMs, null, {timeout: 30000});
  await g.advance(500);
  const s = await g.state();
  assert.equal(s.store.agree_privacy, 1, 'the agreement is read back');
  assert.notEqual((await g.query('mv_terms')).frame, 2, 'the notice is not shown again');

  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  await closed;
  const offline = await GamePage.open(ctx, url);
  await offline.toMenu();
  assert.equal((await offline.state()).shell.screen, 'home', 'the menu comes up from the cache');
  await startRecipe1(offline);
  await ctx.close();
});

test('a store the browser holds in a broken state reads as empty and is written afresh', {timeout: 120000}, async () => {
  const ctx = await phone();
  const g = await GamePage.open(ctx, env.url);
  for (const broken of ['{"agree_privacy": 1', '[1, 2]', 'x'.repeat(70000)]) {
    await g.page.evaluate((b) => localStorage.setItem('dulcora', b), broken);
    await g.page.reload();
    await g.page.waitForFunction(() => window.Module && Module.firstFrameMs, null, {timeout: 30000});
    await g.advance(200);
    assert.equal((await g.query('mv_terms')).frame, 2, `the notice shows again over ${broken.slice(0, 20)}`);
  }
  await g.toMenu();
  assert.deepEqual(JSON.parse(await g.page.evaluate(() => localStorage.getItem('dulcora'))),
                   {agree_privacy: 1, jucat1: 0, jucat2: 0, jucat3: 0, jucat4: 0, jucat5: 0});
  assert.deepEqual(g.errors, []);
  await ctx.close();
});

test('the promotion feed and its picture come through fetch, and an oversized feed is refused', {timeout: 120000}, async () => {
  const server = 'https://promo.dulcora.invalid/';
  const open = async (feed, {silent = false} = {}) => {
    const ctx = await phone();
    await useSettings(ctx, {...shippedSettings(), promoServer: server});
    const asked = [];
    await ctx.route(server + '**', async (route) => {
      const url = route.request().url();
      asked.push(url);
      if (silent) return; // a server that never answers
      const cors = {'Access-Control-Allow-Origin': '*'};
      if (url.endsWith('mobile/dulcora.xml')) return route.fulfill({status: 200, headers: cors, contentType: 'text/xml', body: feed});
      if (url.endsWith('mobile/promo/icecream.png')) {
        // A small picture drawn by the browser itself.
        const png = await ctx.pages()[0].evaluate(async () => {
          const c = new OffscreenCanvas(64, 64);
          const x = c.getContext('2d');
          x.fillStyle = '#e8618c';
          x.fillRect(0, 0, 64, 64);
          const b = new Uint8Array(await (await c.convertToBlob({type: 'image/png'})).arrayBuffer());
          return btoa(String.fromCharCode(...b));
        });
        return route.fulfill({status: 200, headers: cors, contentType: 'image/png', body: Buffer.from(png, 'base64')});
      }
      return route.fulfill({status: 404, headers: cors, body: ''});
    });
    const g = await GamePage.open(ctx, env.url);
    await g.toMenu();
    for (let i = 0; i < 50; ++i) {
      await g.settle(2000);
      await g.advance(100);
    }
    return {g, ctx, asked};
  };

  const good = await open('<feed><gTitle>icecream</gTitle><gId>com.dulcora.icecream</gId></feed>');
  const f = (await good.g.fields()).shell;
  assert.equal(f.gTitle, 'icecream');
  assert.equal(f.gId, 'com.dulcora.icecream');
  assert.equal(f.gImgLoaded, true, 'the picture arrived and decoded');
  assert.ok(good.asked.some((u) => u.endsWith('mobile/promo/icecream.png')));
  // Its button opens the store's web page for the promoted game in a new tab.
  await good.ctx.route(/details\?id=/, (route) => route.fulfill({status: 200, contentType: 'text/html', body: 'store'}));
  const tab = good.ctx.waitForEvent('page');
  assert.equal((await good.g.touch('_gg')).ok, true);
  const store = await tab;
  await store.waitForLoadState();
  assert.match(store.url(), /^https:\/\/[^?]+\?id=com\.dulcora\.icecream$/);
  assert.deepEqual((await good.g.state()).links, ['market://details?id=com.dulcora.icecream']);
  await good.ctx.close();

  const big = await open('<feed><gTitle>icecream</gTitle><gId>com.dulcora.icecream</gId>' +
                         '<pad>' + 'x'.repeat(70 * 1024) + '</pad></feed>');
  const b = (await big.g.fields()).shell;
  assert.equal(b.gTitle, '', 'a feed over its size cap is not read');
  assert.ok(!big.asked.some((u) => u.includes('mobile/promo/')), 'no picture is asked for');
  await big.ctx.close();

  // A server that never answers: the request gives up at its connect limit, and the game
  // has long gone on to its menu.
  const mute = await open('', {silent: true});
  const started = Date.now();
  let feed;
  while (Date.now() - started < 12000) {
    await mute.g.settle(100);
    feed = (await mute.g.state()).web.find((r) => r.url.endsWith('mobile/dulcora.xml'));
    if (feed && feed.status !== null) break;
    await mute.g.page.waitForTimeout(200);
  }
  assert.equal(feed && feed.status, 0, 'the feed request ended without an answer');
  assert.equal((await mute.g.state()).shell.screen, 'home');
  await mute.ctx.close();
});

test('a desktop browser plays by mouse, the stage in the middle of a wide window', {timeout: 60000}, async () => {
  const ctx = await env.browser.newContext({viewport: {width: 1280, height: 720}});
  const g = await GamePage.open(ctx, env.url);
  await g.advance(200);
  const at = await g.cmd({cmd: 'point', path: 'mv_terms.btnAgree'});
  const p = await g.toPage(at.x, at.y);
  await g.page.mouse.move(p.x, p.y);
  await g.page.mouse.down();
  await g.page.mouse.up();
  await g.advance(100);
  assert.equal((await g.state()).storeFile.agree_privacy, 1);
  await ctx.close();
});

test('a browser without WebGL gets a plain message instead of the game', {timeout: 60000}, async () => {
  const {chromium} = require('playwright-core');
  const bare = await chromium.launch({executablePath: process.env.DULCORA_CHROMIUM || '/usr/bin/chromium',
                                      args: ['--no-sandbox', '--disable-3d-apis']});
  try {
    const page = await (await bare.newContext(PHONE)).newPage();
    await page.goto(env.url);
    await page.waitForSelector('#message:not([hidden])', {timeout: 10000});
    assert.match(await page.textContent('#message-text'), /needs WebGL/);
    assert.equal(await page.evaluate(() => typeof window.Module === 'undefined' || !Module._dulcora_start), true,
                 'the game is not even downloaded');
  } finally {
    await bare.close();
  }
});

test('a recipe whose data cannot be downloaded fails to load with the shell\'s notice, not a hang', {timeout: 60000}, async () => {
  const ctx = await phone();
  await ctx.route(/recipe1\.data$/, (route) => route.abort());
  const g = await GamePage.open(ctx, env.url);
  await g.toMenu();
  assert.equal((await g.touch('mv1')).ok, true);
  await g.advance(1100);
  assert.equal(await g.settle(10000), 0);
  await g.advance(500);
  assert.equal((await g.fields()).shell.queue.state, 'failed');
  assert.deepEqual(g.errors, ['NetworkError for: recipe1.data']);
  await ctx.close();
});
