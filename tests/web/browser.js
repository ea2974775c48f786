// The browser build in headless Chromium through playwright-core, as a phone: a 915 x 412
// landscape screen at device scale 2.6, touch only. The game runs on the driver's clock
// (the page's ?drive mode) and is touched through the browser's own touch events.
// Chromium runs with its own autoplay policy: sound only after the player touches the page.
// Playwright's evaluate and waitForFunction run as a user gesture, which would let sound
// start without a touch; so every script the tests run in the game's page goes through
// DevTools' Runtime.evaluate without one (GamePage.run).
'use strict';
const fs = require('fs');
const path = require('path');
const {serve} = require('./serve.js');

const SITE = process.env.DULCORA_WEB_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');
const CHROMIUM = process.env.DULCORA_CHROMIUM || '/usr/bin/chromium';
const PHONE = {viewport: {width: 915, height: 412}, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true};

function requireBrowser() {
  // These tests are part of the suite: a missing piece is a failure with a plain message.
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`${SITE} has no web build: run scripts/web --build`);
  if (!fs.existsSync(CHROMIUM)) throw new Error(`${CHROMIUM} is missing: install the packages in scripts/packages.txt`);
  return require('playwright-core');
}

async function launch(serveOptions = {}) {
  const {chromium} = requireBrowser();
  const server = await serve(SITE, 0, serveOptions);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {server, browser, url};
}

// One page of the game, and the driver in it.
class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  static async open(context, url, {driven = true} = {}) {
    const page = await context.newPage();
    const g = new GamePage(page);
    g.cdp = await context.newCDPSession(page);
    await page.goto(url + (driven ? '?drive' : ''));
    await g.started();
    return g;
  }

  // Runs `fn(arg)` in the page, as the page's own script would: no user gesture. `arg` and
  // the answer travel as JSON.
  async run(fn, arg) {
    const expression = `(${fn.toString()})(${JSON.stringify(arg === undefined ? null : arg)})`;
    const r = await this.cdp.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true,
                                                        userGesture: false});
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error('in the page: ' + ((e.exception && e.exception.description) || e.text));
    }
    return r.result.value;
  }

  // Polls `fn(arg)` in the page (without a gesture) until it answers truthy; its answer.
  async until(fn, arg, {timeout = 30000, interval = 50} = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      let v;
      try {
        v = await this.run(fn, arg);
      } catch (e) {
        // A page between navigations has no script context for a moment.
        if (!/context|Cannot find/.test(e.message) || Date.now() > end) throw e;
      }
      if (v) return v;
      if (Date.now() > end) throw new Error(`the page never answered ${fn.toString().slice(0, 80)}`);
      await this.page.waitForTimeout(interval);
    }
  }

  // The game's first frame is on the screen.
  started() { return this.until(() => !!(window.Module && Module.firstFrameMs)); }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  async cmd(command) {
    const answer = await this.run((line) => window.dulcoraDrive(line), JSON.stringify(command));
    return JSON.parse(answer);
  }
  advance(ms) { return this.cmd({cmd: 'advance', ms}); }
  query(p) { return this.cmd({cmd: 'query', path: p}); }
  state() { return this.cmd({cmd: 'state'}); }
  fields() { return this.cmd({cmd: 'fields'}); }

  // Advances in steps until `done` answers true; false after `maxMs` of game time.
  async waitFor(done, maxMs, step = 100) {
    for (let t = 0; t <= maxMs; t += step) {
      if (await done()) return true;
      await this.advance(step);
    }
    return done();
  }

  // The same as waitFor, run inside the page in one go: `cond` is the body of a function of
  // `d`, the driver (a command object in, the answer object out).
  async waitIn(cond, maxMs, step = 1000 / 30) {
    return this.run(({cond, maxMs, step}) => {
      const d = (c) => JSON.parse(window.dulcoraDrive(JSON.stringify(c)));
      const done = new Function('d', cond);
      for (let t = 0; t <= maxMs; t += step) {
        if (done(d)) return true;
        d({cmd: 'advance', ms: step});
      }
      return !!done(d);
    }, {cond, maxMs, step});
  }

  // A finger on the screen through the browser's touch events: start, moves, end, at stage
  // points.
  async finger(type, x, y) {
    const pt = await this.toPage(x, y);
    this.at = {x, y};
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [pt]});
  }

  // Lets the page's own turns run (downloads, queued loading work) until nothing is open.
  async settle(maxRealMs = 20000) {
    const until = Date.now() + maxRealMs;
    for (;;) {
      const s = await this.cmd({cmd: 'settle', timeout_ms: 0});
      if (s.pending === 0 || Date.now() > until) return s.pending;
      await this.page.waitForTimeout(10);
    }
  }

  // Stage units to the page's CSS pixels, by the same fitting the program does.
  async toPage(x, y) {
    return this.run(([sx, sy]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      const dpr = c.width / r.width;
      const w = c.width, h = c.height;
      const scale = Math.min(w / 800, h / 600);
      const fill = document.documentElement.dataset.stageScale === 'exactFit';
      const bw = fill ? w : Math.round(800 * scale), bh = fill ? h : Math.round(600 * scale);
      const bx = Math.floor((w - bw) / 2), by = Math.floor((h - bh) / 2);
      return {x: r.left + (bx + sx / 800 * bw) / dpr, y: r.top + (by + sy / 600 * bh) / dpr};
    }, [x, y]);
  }

  // What comes out of the game's speakers over `ms` of real time: the audio context's state
  // and the loudest sample its output carried (an analyser on the game's master volume).
  async hearing(ms = 400) {
    return this.run(async (ms) => {
      const a = Module.dulcoraAudio;
      if (!a.ear) {
        a.ear = a.ctx.createAnalyser();
        a.ear.fftSize = 2048;
        a.master.connect(a.ear);
      }
      const block = new Float32Array(a.ear.fftSize);
      let peak = 0;
      const end = performance.now() + ms;
      while (performance.now() < end) {
        await new Promise((r) => setTimeout(r, 20));
        a.ear.getFloatTimeDomainData(block);
        for (const x of block) peak = Math.max(peak, Math.abs(x));
      }
      return {state: a.ctx.state, peak};
    }, ms);
  }

  // A finger's tap on the clip at `p`, through the browser's touch events.
  async touch(p) {
    const at = await this.cmd({cmd: 'point', path: p});
    if (!at.ok) return at;
    const {x, y} = await this.toPage(at.x, at.y);
    await this.page.touchscreen.tap(x, y);
    return at;
  }

  // A finger pressed on `from`, moved in `steps` to the centre of `to`, lifted there.
  async swipe(from, to, steps = 8) {
    const a = await this.cmd({cmd: 'point', path: from});
    const q = await this.query(to);
    if (!a.ok || !q.exists) return {ok: false, error: a.error || `${to} is not there`};
    const b = {x: q.bounds.x + q.bounds.w / 2, y: q.bounds.y + q.bounds.h / 2};
    await this.finger('touchStart', a.x, a.y);
    for (let i = 1; i <= steps; ++i) {
      await this.finger('touchMove', a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      await this.advance(33);
    }
    await this.finger('touchEnd', b.x, b.y);
    return {ok: true};
  }

  // From a first start to the menu: agree to the notice by touch, wait out the splash, and
  // (unless `recipes` is false) for the recipes' data.
  async toMenu({recipes = true} = {}) {
    await this.advance(200);
    const t = await this.query('mv_terms');
    if (t.frame === 2) {
      const tap = await this.touch('mv_terms.btnAgree');
      if (!tap.ok) throw new Error('the notice cannot be agreed to: ' + tap.error);
    }
    for (let i = 0; i < 200 && (await this.state()).shell.firstTimePlay === true; ++i) {
      await this.cmd({cmd: 'settle', timeout_ms: 0});
      await this.advance(100);
    }
    await this.advance(500);
    if (!recipes) return;
    // The recipes' data, asked for once the menu is up: the game holds its queued work while
    // a package is on its way.
    await this.until(() => window.Module && Module.recipesAsked && Module.dulcoraPending === 0);
  }
}

// The desktop program's automation driver (`dulcora --drive`), for pictures to compare with.
// DULCORA_NATIVE_DRIVER names the program; by default the desktop build's.
function nativeDriver() {
  const {spawn} = require('child_process');
  const os = require('os');
  const root = path.join(__dirname, '..', '..');
  const bin = process.env.DULCORA_NATIVE_DRIVER || path.join(root, 'build', 'bin', 'dulcora');
  if (!fs.existsSync(bin)) throw new Error(`${bin} is missing: build the desktop program (or set DULCORA_NATIVE_DRIVER)`);
  const store = fs.mkdtempSync(path.join(os.tmpdir(), 'dulcora-native-'));
  const child = spawn(bin, ['--drive', '--data-dir', store], {stdio: ['pipe', 'pipe', 'inherit']});
  let buffer = '';
  const waiting = [];
  child.stdout.on('data', (chunk) => {
    buffer += chunk;
    let nl;
    while ((nl = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, nl);
      buffer = buffer.slice(nl + 1);
      waiting.shift()(JSON.parse(line));
    }
  });
  return {
    store,
    cmd: (command) => new Promise((resolve) => {
      waiting.push(resolve);
      child.stdin.write(JSON.stringify(command) + '\n');
    }),
    close: () => new Promise((resolve) => {
      child.on('exit', () => {
        fs.rmSync(store, {recursive: true, force: true});
        resolve();
      });
      child.stdin.end();
    }),
  };
}

// One browser and one server for a test file: started before its first test, closed after
// its last. The fields of launch() appear on the returned object once the file's tests run.
function useBrowser(test) {
  const env = {};
  test.before(async () => { Object.assign(env, await launch()); });
  test.after(async () => {
    if (!env.browser) return;
    await env.browser.close();
    env.server.close();
  });
  return env;
}

module.exports = {launch, useBrowser, GamePage, PHONE, SITE, nativeDriver};
