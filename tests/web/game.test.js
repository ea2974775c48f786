// The browser build played in headless Chromium as a phone, by touch.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const {useBrowser, GamePage, PHONE, SITE, nativeDriver} = require('./browser.js');
const {serve} = require('./serve.js');
const {shippedSettings, useSettings} = require('./settings.js');

// Pictures of what the tests saw, to look at after a run.
const SHOTS = path.join(SITE, '..', 'test-shots');
fs.mkdirSync(SHOTS, {recursive: true});
const shot = (name) => path.join(SHOTS, name);

const env = useBrowser(test);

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
  await g.toMenu();
  const heard = await g.hearing();
  assert.equal(heard.state, 'running');
  assert.ok(heard.peak > 0.02, `the menu music sounds: ${JSON.stringify(heard)}`);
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

test('on a later visit the menu music, asked for before any touch, starts with the first touch', {timeout: 120000}, async () => {
  const ctx = await phone();
  const first = await GamePage.open(ctx, env.url);
  await first.toMenu();
  await first.page.close();
  // A new tab, as when the family opens the game again: the notice is agreed already.
  const recipeData = [];
  // The page's own requests (the service worker may still be keeping the first tab's files).
  ctx.on('request', (r) => { if (!r.serviceWorker() && /\/recipe\d\.data(\.js)?$/.test(r.url())) recipeData.push(r.url()); });
  const g = await GamePage.open(ctx, env.url);
  await g.page.waitForTimeout(300);
  assert.deepEqual(recipeData, [], 'the recipes\' data waits for the menu');
  const asked = Date.now(); // the music is asked for after this, on the way to the menu
  await g.toMenu();
  await g.page.waitForTimeout(300);
  assert.ok(recipeData.length >= 3, `the recipes' data is asked for once the menu is up: ${recipeData}`);
  const s = await g.state();
  assert.equal(s.shell.screen, 'home');
  assert.ok(s.sounds.some((x) => x.asset === 'snd_home'), `the game plays its menu music: ${JSON.stringify(s.sounds)}`);
  const before = await g.hearing();
  assert.deepEqual(before, {state: 'suspended', peak: 0}, 'no sound before a touch');
  await g.page.waitForTimeout(1000);
  // A touch on an empty corner of the menu.
  const p = await g.toPage(4, 4);
  await g.page.touchscreen.tap(p.x, p.y);
  const heard = await g.hearing();
  assert.equal(heard.state, 'running');
  assert.ok(heard.peak > 0.02, `the menu music sounds after the touch: ${JSON.stringify(heard)}`);
  // It goes on from where it would be by now, not from its beginning.
  const place = await g.run(() => {
    const a = Module.dulcoraAudio;
    return Math.max(...[...a.voices.values()].filter((v) => v.loops > 0).map((v) => a.ctx.currentTime - v.t0));
  });
  const waited = (Date.now() - asked) / 1000;
  assert.ok(place > 1 && place <= waited + 0.25, `the music is ${place.toFixed(2)} s in, ${waited.toFixed(2)} s after it was asked for`);
  assert.equal((await g.state()).shell.screen, 'home', 'the touch did nothing else');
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
  const visibility = (hidden) => g.run((h) => {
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
    const diff = await g.run(async ([desktop, png]) => {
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

// How far apart two screenshots are: mean difference per channel (0-255) and the share of
// pixels with a channel more than 64 apart.
function pictureDifference(g, a, b) {
  return g.run(async ([a, b]) => {
    const pixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const cv = new OffscreenCanvas(img.width, img.height);
      const x = cv.getContext('2d');
      x.drawImage(img, 0, 0);
      return x.getImageData(0, 0, img.width, img.height).data;
    };
    const p = await pixels(a), q = await pixels(b);
    if (p.length !== q.length) return {mean: 255, far: 1};
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(p[i + k] - q[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) ++far;
    }
    return {mean: sum / (p.length / 4 * 3), far: far / (p.length / 4)};
  }, [a.toString('base64'), b.toString('base64')]);
}

test('a lost WebGL context comes back with the same picture', {timeout: 120000}, async () => {
  const ctx = await phone();
  const g = await GamePage.open(ctx, env.url);
  await g.toMenu();
  await g.page.waitForTimeout(200);
  const before = await g.page.screenshot();
  const lose = (how) => g.run(async (how) => {
    const gl = Module.canvas.getContext('webgl');
    const ext = window.loseContext = window.loseContext || gl.getExtension('WEBGL_lose_context');
    const event = how === 'lose' ? 'webglcontextlost' : 'webglcontextrestored';
    const happened = new Promise((resolve) => Module.canvas.addEventListener(event, resolve, {once: true}));
    if (how === 'lose') ext.loseContext();
    else ext.restoreContext();
    await Promise.race([happened, new Promise((resolve) => setTimeout(resolve, 3000))]);
    return gl.isContextLost();
  }, how);
  assert.equal(await lose('lose'), true);
  await g.page.waitForTimeout(200);
  assert.equal(await lose('restore'), false, 'the context comes back');
  await g.page.waitForTimeout(300);
  // The same moment of the game, so the same picture.
  const after = await g.page.screenshot({path: shot('context-restored.png')});
  const diff = await pictureDifference(g, before, after);
  assert.ok(diff.mean < 1 && diff.far < 0.002, `the picture after the context came back: ${JSON.stringify(diff)}`);
  // And the game goes on drawing.
  await g.advance(500);
  assert.equal((await g.state()).shell.screen, 'home');
  assert.deepEqual(g.errors, []);
  await ctx.close();
});

test('the menu is the same picture whether the browser decodes the sheets or the program does', {timeout: 120000}, async () => {
  const menu = async (init) => {
    const ctx = await phone();
    if (init) await ctx.addInitScript(init);
    const g = await GamePage.open(ctx, env.url);
    await g.toMenu();
    await g.page.waitForTimeout(300);
    const picture = await g.page.screenshot();
    const how = await g.run(() => ({decoders: Module.dulcoraSheets.workers.length, broken: !!Module.dulcoraSheets.broken}));
    return {g, ctx, picture, how};
  };
  const browser = await menu();
  // A browser without workers: the program decodes every sheet itself.
  const program = await menu(() => { delete window.Worker; });
  try {
    assert.ok(browser.how.decoders > 0 && !browser.how.broken, JSON.stringify(browser.how));
    assert.ok(program.how.decoders === 0 && program.how.broken, JSON.stringify(program.how));
    const diff = await pictureDifference(browser.g, browser.picture, program.picture);
    assert.ok(diff.mean < 1 && diff.far < 0.002, `the two menus: ${JSON.stringify(diff)}`);
    assert.deepEqual(browser.g.errors, []);
    assert.deepEqual(program.g.errors, []);
  } finally {
    await browser.ctx.close();
    await program.ctx.close();
  }
});

test('the store survives a reload, and a second visit plays with the server gone', {timeout: 120000}, async () => {
  // A server of its own, to stop; without validators, so a file fetched twice would be
  // downloaded twice.
  const server = await serve(SITE, 0, {validators: false});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const ctx = await phone();
  let g = await GamePage.open(ctx, url, {driven: false});
  await g.until(() => JSON.parse(dulcoraDrive('{"cmd":"point","path":"mv_terms.btnAgree"}')).ok);
  assert.equal((await g.touch('mv_terms.btnAgree')).ok, true, 'the notice is agreed to');
  // The service worker says when it has every file of the build; the first visit moved each
  // file once.
  await g.until(() => Module.dulcoraOffline === true, null, {timeout: 60000});
  const moved = new Map();
  // The page's icon is also the tab's, which the browser fetches on its own.
  for (const r of server.served.filter((x) => x.url !== '/icon.svg'))
    moved.set(r.url, (moved.get(r.url) || 0) + (r.status === 200 ? 1 : 0));
  assert.deepEqual([...moved].filter(([, n]) => n > 1), [], 'no file came twice');
  await g.page.close();
  g = await GamePage.open(ctx, url);
  await g.toMenu();
  assert.equal((await g.state()).storeFile.agree_privacy, 1);
  await g.reload();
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
    await g.run((b) => localStorage.setItem('dulcora', b), broken);
    await g.reload();
    await g.advance(200);
    assert.equal((await g.query('mv_terms')).frame, 2, `the notice shows again over ${broken.slice(0, 20)}`);
  }
  await g.toMenu();
  assert.deepEqual(JSON.parse(await g.run(() => localStorage.getItem('dulcora'))),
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
        // Any small picture: the site's own icon.
        const png = fs.readFileSync(path.join(SITE, 'icon-192.png'));
        return route.fulfill({status: 200, headers: cors, contentType: 'image/png', body: png});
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

test('the page can be installed as an app: its manifest, and every icon it names at its size', {timeout: 60000}, async () => {
  const ctx = await phone();
  const page = await ctx.newPage();
  await page.goto(env.url);
  const {manifest, icons, theme} = await page.evaluate(async () => {
    const href = new URL(document.querySelector('link[rel=manifest]').getAttribute('href'), location.href);
    const manifest = await (await fetch(href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const img = new Image();
      img.src = new URL(icon.src, href).href;
      const loaded = await img.decode().then(() => true, () => false);
      icons.push({...icon, loaded, width: img.naturalWidth, height: img.naturalHeight});
    }
    return {manifest, icons, theme: document.querySelector('meta[name=theme-color]').content};
  });
  for (const key of ['name', 'short_name', 'start_url', 'display', 'background_color', 'theme_color'])
    assert.ok(typeof manifest[key] === 'string' && manifest[key].length > 0, `the manifest has ${key}`);
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
  assert.equal(manifest.orientation, 'landscape');
  for (const key of ['background_color', 'theme_color']) assert.match(manifest[key], /^#[0-9a-f]{6}$/i, key);
  assert.equal(theme.toLowerCase(), manifest.theme_color.toLowerCase(), 'the page\'s theme colour is the manifest\'s');
  assert.equal((await ctx.request.get(new URL(manifest.start_url, env.url).href)).status(), 200, 'the start page is there');
  for (const icon of icons) {
    assert.ok(icon.loaded, `${icon.src} loads`);
    if (icon.sizes === 'any') continue;
    assert.equal(`${icon.width}x${icon.height}`, icon.sizes, `${icon.src} is as big as the manifest says`);
  }
  const png = (size, purpose) => icons.some((i) => i.type === 'image/png' && i.sizes === size && i.purpose === purpose);
  assert.ok(png('192x192', 'any') && png('512x512', 'any'), 'the two sizes browsers install with');
  assert.ok(icons.some((i) => i.purpose === 'maskable' && i.width >= 512), 'a maskable icon');
  // The browser's own judgement of the manifest.
  const cdp = await ctx.newCDPSession(page);
  const {errors} = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  // Playwright's contexts are private windows, where no browser offers to install.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  await ctx.close();
});

test('a phone held upright shows a rotate picture above the stage; landscape and a tablet do not', {timeout: 120000}, async () => {
  const screens = [
    {name: 'phone-portrait', device: {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true}, hint: true},
    {name: 'phone-landscape', device: PHONE, hint: false},
    {name: 'tablet-portrait', device: {viewport: {width: 1024, height: 1366}, deviceScaleFactor: 2, isMobile: true, hasTouch: true}, hint: false},
  ];
  for (const screen of screens) {
    const ctx = await env.browser.newContext(screen.device);
    const g = await GamePage.open(ctx, env.url);
    await g.advance(200);
    await g.page.waitForTimeout(200);
    await g.page.screenshot({path: shot(`${screen.name}.png`)});
    const seen = await g.run(() => {
      const hint = document.getElementById('rotate').getBoundingClientRect();
      const stage = Module.canvas.getBoundingClientRect();
      const shown = getComputedStyle(document.getElementById('rotate')).display !== 'none' && hint.height > 0;
      const picture = document.querySelector('#rotate svg').getBoundingClientRect();
      const under = document.elementFromPoint(picture.left + picture.width / 2, picture.top + picture.height / 2);
      return {shown, pictureBottom: picture.bottom, pictureHeight: picture.height, stageTop: stage.top,
              takesTouches: !!(under && under.closest('#rotate'))};
    });
    assert.equal(seen.shown, screen.hint, `${screen.name}: ${JSON.stringify(seen)}`);
    if (screen.hint) {
      assert.ok(seen.pictureHeight >= 48 && seen.pictureBottom <= seen.stageTop, `${screen.name}: in the band above the stage: ${JSON.stringify(seen)}`);
      assert.equal(seen.takesTouches, false, 'the picture takes no touch');
    }
    // Play goes on as it is held.
    assert.equal((await g.touch('mv_terms.btnAgree')).ok, true);
    await g.advance(100);
    assert.equal((await g.state()).storeFile.agree_privacy, 1, `${screen.name}: the notice is agreed to by touch`);
    await ctx.close();
  }
});

test('the stage\'s shape is the settings\' stageScale: the browser ships showAll, exactFit fills the screen', {timeout: 120000}, async () => {
  const look = async (ctx, name) => {
    const g = await GamePage.open(ctx, env.url);
    await g.advance(200);
    await g.page.waitForTimeout(200);
    await g.page.screenshot({path: shot(`stage-${name}.png`)});
    const seen = await g.run(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {scale: document.documentElement.dataset.stageScale, w: r.width, h: r.height,
              screenW: innerWidth, screenH: innerHeight, border: getComputedStyle(document.body).backgroundColor};
    });
    assert.equal((await g.touch('mv_terms.btnAgree')).ok, true);
    await g.advance(100);
    assert.equal((await g.state()).storeFile.agree_privacy, 1, `${name}: the notice is agreed to by touch`);
    return seen;
  };
  const shipped = await phone();
  const a = await look(shipped, 'showAll');
  assert.equal(a.scale, 'showAll');
  assert.ok(Math.abs(a.w / a.h - 4 / 3) < 0.01 && a.h === a.screenH, `a 4:3 stage as tall as the screen: ${JSON.stringify(a)}`);
  assert.equal(a.border, 'rgb(74, 44, 29)', 'the border is the game\'s cocoa');
  await shipped.close();

  // The same build with the settings file saying exactFit, written before the game starts.
  const stretched = await phone();
  await stretched.route('**/page.js', async (route) => {
    const res = await route.fetch();
    const body = (await res.text()).replace('Module._dulcora_start(', `(() => {
      const s = JSON.parse(Module.FS.readFile('/data/settings.json', {encoding: 'utf8'}));
      Module.FS.writeFile('/data/settings.json', JSON.stringify({...s, stageScale: 'exactFit'}));
    })(), Module._dulcora_start(`);
    await route.fulfill({response: res, body});
  });
  const b = await look(stretched, 'exactFit');
  assert.equal(b.scale, 'exactFit');
  assert.deepEqual([b.w, b.h], [b.screenW, b.screenH], 'the stage fills the screen');
  await stretched.close();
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

test('a recipe chosen while another recipe\'s data is still downloading starts as soon as its own is in', {timeout: 120000}, async () => {
  const ctx = await phone();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await ctx.route(/recipe3\.data$/, async (route) => {
    await held;
    await route.continue();
  });
  const g = await GamePage.open(ctx, env.url);
  try {
    await g.toMenu({recipes: false});
    await g.until(() => Module.FS.analyzePath('/data/recipes/recipe1/recipe1.json').exists);
    assert.equal(await g.run(() => Module.dulcoraPending), 1, 'recipe 3\'s data is still on its way');
    await startRecipe1(g);
    assert.equal(await g.run(() => Module.dulcoraPending), 1);
    release();
    await g.until(() => Module.dulcoraPending === 0);
    assert.deepEqual(g.errors, []);
  } finally {
    release();
    await ctx.close();
  }
});
