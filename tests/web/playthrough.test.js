// Recipe 1 from the first visit to the finished cake in the browser, played by touch like a
// child would, and its picture saved as a download.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {launch, GamePage, PHONE, SITE} = require('./browser.js');

const SHOTS = path.join(SITE, '..', 'test-shots');

// The cooking level as a player who follows the guide plays it: the step and guide frame each
// act waits for, and the act.
function cookingActs() {
  const acts = [];
  const act = (step, guide, kind, from = '', to = '') => acts.push({step, guide, kind, from, to});
  const bowlDrop = (step, swipe) => {
    act(step, step === 6 ? 6 : 3, 'drag', 'itemsMc.a1', 'itemsMc.m1');
    if (swipe) act(step, 36, 'swipe');
  };
  act(1, 2, 'swipe');
  bowlDrop(2, true);
  act(4, 4, 'swipe');
  act(5, 5, 'drag', 'itemsMc.a2', 'itemsMc.a1');
  for (const step of [6, 8, 10]) bowlDrop(step, true);
  act(12, 2, 'swipe');
  bowlDrop(13, true);
  bowlDrop(15, false); // the butter drops straight in
  act(18, 7, 'press', 'lineMc.onBtn');
  act(19, 8, 'drag', 'itemsMc.bb1', 'panMc1');
  act(20, 9, 'drag', 'itemsMc.bb1', 'panMc1');
  act(21, 17, 'drag', 'itemsMc.bb2', 'panMc1');
  act(22, 10, 'drag', 'itemsMc.bb1', 'panMc1');
  act(23, 7, 'press', 'lineMc.onBtn');
  act(25, 11, 'drag', 'itemsMc.bb1', 'panMc2');
  act(26, 18, 'drag', 'itemsMc.bb2', 'panMc2');
  act(27, 23, 'drag', 'itemsMc.bb3', 'panMc2');
  act(28, 23, 'drag', 'itemsMc.bb3', 'panMc2');
  act(29, 24, 'swipe');
  act(30, 12, 'drag', 'itemsMc.bb1', 'itemsMc.mm');
  act(30, 1, 'dropHeld', '', 'panMc2');
  const bb1 = [13, 14, 15, 16], bb2 = [19, 20, 21, 22];
  for (let i = 0; i < 4; ++i) {
    act(32 + 2 * i, bb1[i], 'drag', 'itemsMc.bb1', 'panMc2');
    act(33 + 2 * i, bb2[i], 'drag', 'itemsMc.bb2', 'panMc2');
  }
  act(41, 3, 'drag', 'panMc2', 'panMc3');
  act(43, 25, 'swipe');
  act(44, 26, 'drag', 'panMc3', 'ovenMc.hitMc');
  act(45, 27, 'swipe');
  act(46, 28, 'press', 'ovenMc.on_Btn');
  act(47, 28, 'press', 'ovenMc.on_Btn');
  act(48, 25, 'swipe');
  act(49, 29, 'drag', 'ovenMc.hitMc01', 'panMc3');
  act(51, 26, 'drag', 'panMc3', 'plateMc');
  act(53, 26, 'press', 'knife');
  act(53, 30, 'swipe');
  act(54, 31, 'swipe');
  for (const step of [56, 58, 60]) {
    act(step, 32, 'drag', 'plateMc', 'plateMc01');
    if (step === 60) break;
    act(step + 1, 33, 'press', 'cream');
    act(step + 1, 34, 'rub');
    act(step + 1, 33, 'drag', 'cream1', 'plateMc01');
  }
  return acts;
}

// The tool frame of the mixture held in the spoon, which the drop onto the pan waits for.
const TOOL_MIXTURE = 26;

test('recipe 1 from the notice to the finished cake by touch, its picture downloaded', {timeout: 240000}, async () => {
  const env = await launch();
  try {
    const ctx = await env.browser.newContext({...PHONE, acceptDownloads: true});
    const g = await GamePage.open(ctx, env.url);
    const label = async () => (await g.query('@module')).label;
    const pressable = (p) => `return d({cmd: 'point', path: ${JSON.stringify(p)}}).ok;`;
    // Pressable and come to rest (a button that slides in is pressed where it stops).
    const settled = (p) => `const q = (c) => d(c); const at = q({cmd: 'query', path: ${JSON.stringify(p)}}).x;
                            q({cmd: 'advance', ms: 100});
                            return q({cmd: 'query', path: ${JSON.stringify(p)}}).x === at &&
                                   q({cmd: 'point', path: ${JSON.stringify(p)}}).ok;`;
    const centre = async (p) => {
      const b = (await g.query('@module.' + p)).bounds;
      return {x: b.x + b.w / 2, y: b.y + b.h / 2};
    };
    const chooseLevel = async (n) => {
      const lev = '@module.lev' + n;
      assert.ok(await g.waitIn(`return d({cmd: 'query', path: '${lev}'}).mouseEnabled && d({cmd: 'point', path: '${lev}'}).ok;`, 8000));
      assert.equal((await g.touch(lev)).ok, true);
      assert.ok(await g.waitIn(`return d({cmd: 'query', path: '@module'}).label === 'Level${n}';`, 2000));
    };

    await g.toMenu();
    assert.equal((await g.touch('mv1')).ok, true);
    await g.advance(1100);
    assert.equal(await g.settle(), 0);
    assert.ok(await g.waitIn(pressable('@module.playBtn'), 8000));
    assert.equal((await g.touch('@module.playBtn')).ok, true);
    assert.ok(await g.waitIn(`return d({cmd: 'query', path: '@module'}).label === 'Levelselect';`, 2000));
    await chooseLevel(1);

    // Shopping: whatever the cook asks for, the first shelf item the tray takes.
    const notKind = new Map(); // item -> kinds it was refused for
    const bought = new Set();
    for (let request = 1; request <= 9; ++request) {
      assert.ok(await g.waitIn(`return d({cmd: 'fields'}).module.checkNum1 === ${request};`, 10000), `request ${request}`);
      await g.advance(200);
      const kind = (await g.query('@module.bubMc')).frame;
      let done = false;
      for (let n = 1; n <= 22 && !done; ++n) {
        if (bought.has(n) || (notKind.get(n) || new Set()).has(kind)) continue;
        assert.equal((await g.swipe('@module.a' + n, '@module.trayMc')).ok, true);
        done = await g.waitIn(`return d({cmd: 'fields'}).module.checkNum2 === ${request};`, 1000);
        if (done) bought.add(n);
        else notKind.set(n, new Set([...(notKind.get(n) || []), kind]));
      }
      assert.ok(done, `request ${request} (kind ${kind}) was bought`);
    }
    assert.ok(await g.waitIn(settled('@module.nextBtn'), 5000));
    await g.touch('@module.nextBtn');
    await chooseLevel(2);

    // Cooking, act by act, each when the guide asks for it.
    const step = async () => (await g.fields()).module.checkNum2;
    fs.mkdirSync(SHOTS, {recursive: true});
    const shoot = (name) => g.page.screenshot({path: path.join(SHOTS, name)});
    for (const a of cookingActs()) {
      if (a.step === 30 && a.kind === 'dropHeld') await shoot('cooking.png');
      const heldReady = a.kind === 'dropHeld' ? ` && d({cmd: 'query', path: '@module.dragMc'}).frame === ${TOOL_MIXTURE}` : '';
      const ok = await g.waitIn(`return d({cmd: 'fields'}).module.checkNum2 === ${a.step} &&
                                 d({cmd: 'query', path: '@module.lineMc'}).frame === ${a.guide}${heldReady};`, 30000);
      assert.ok(ok, `waiting for step ${a.step} guide ${a.guide}, at step ${await step()}`);
      if (a.kind === 'swipe') {
        const h1 = await centre('lineMc.h01'), h2 = await centre('lineMc.h02'), h3 = await centre('lineMc.h03');
        await g.finger('touchStart', h1.x - (h2.x - h1.x) * 0.5, h1.y - (h2.y - h1.y) * 0.5);
        for (const p of [h1, h2, h3]) await g.finger('touchMove', p.x, p.y);
        await g.finger('touchEnd', h3.x, h3.y);
      } else if (a.kind === 'press') {
        assert.equal((await g.touch('@module.' + a.from)).ok, true, a.from);
      } else if (a.kind === 'drag' || a.kind === 'dropHeld') {
        if (a.kind === 'drag') {
          const p = await g.cmd({cmd: 'point', path: '@module.' + a.from});
          assert.equal(p.ok, true, `${a.from} at step ${a.step}`);
          await g.finger('touchStart', p.x, p.y);
        } else {
          await g.finger('touchStart', g.at.x, g.at.y);
        }
        const to = await centre(a.to);
        await g.finger('touchMove', (g.at.x + to.x) / 2, (g.at.y + to.y) / 2);
        await g.finger('touchMove', to.x, to.y);
        await g.finger('touchEnd', to.x, to.y);
      } else if (a.kind === 'rub') {
        // Cream spread to and fro until the tool changes.
        const c = await centre('plateMc01');
        const tool = (await g.query('@module.dragMc')).frame;
        await g.finger('touchStart', g.at.x, g.at.y);
        for (let m = 0; m < 500 && (await g.query('@module.dragMc')).frame === tool; ++m)
          await g.finger('touchMove', c.x + (m % 2 ? 20 : -20), c.y);
        await g.finger('touchEnd', g.at.x, g.at.y);
      }
    }
    assert.ok(await g.waitIn(`const f = d({cmd: 'fields'}).module; return f.checkNum2 === 63 && f.levelNum3 === 1;`, 30000));
    assert.ok(await g.waitIn(settled('@module.nextBtn'), 8000));
    await g.touch('@module.nextBtn');
    assert.ok(await g.waitIn(`return d({cmd: 'query', path: '@module'}).label === 'Levelselect';`, 3000));
    await chooseLevel(3);

    // Decorating: one thing of each kind onto the cake.
    assert.ok(await g.waitIn(pressable('@module.btn1'), 6000));
    await g.advance(1200);
    for (let category = 1; category <= 5; ++category) {
      assert.equal((await g.touch('@module.btn' + category)).ok, true);
      await g.advance(1100);
      assert.equal((await g.swipe(`@module.panMc.mc.b${category === 5 ? 2 : 1}`, '@module.cakeMc', 6)).ok, true);
      await g.advance(1100);
    }
    await shoot('decorated.png');
    await g.touch('@module.nextBtn');
    assert.ok(await g.waitIn(`return d({cmd: 'query', path: '@module'}).label === 'final';`, 2000));
    assert.ok(await g.waitIn(pressable('@module.saveBut'), 4000));
    assert.equal((await g.state()).store.jucat1, 1);
    await shoot('finished.png');

    const download = g.page.waitForEvent('download');
    assert.equal((await g.touch('@module.saveBut')).ok, true);
    await g.advance(200);
    await g.settle();
    await g.advance(200);
    const file = await download;
    assert.equal(file.suggestedFilename(), 'Black Forest Cake.jpg');
    const bytes = fs.readFileSync(await file.path());
    fs.writeFileSync(path.join(SHOTS, file.suggestedFilename()), bytes);
    assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff], 'a JPEG');
    const size = await g.run(async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/jpeg;base64,' + b64)).blob());
      return [img.width, img.height];
    }, bytes.toString('base64'));
    assert.deepEqual(size, [800, 600]);
    assert.deepEqual((await g.state()).saved, ['Black Forest Cake.jpg']);

    // Printing goes through the browser's print dialog of a page holding the picture.
    const printed = g.run(() => new Promise((resolve) => { Module.onPrint = resolve; }));
    assert.equal((await g.touch('@module.printBut')).ok, true);
    await g.advance(200);
    await g.settle();
    await g.advance(200);
    assert.ok(await printed >= 1, 'the print page holds the picture');
    assert.equal((await g.state()).prints.length, 1);

    assert.equal((await g.touch('@module.replayBut')).ok, true);
    assert.ok(await g.waitIn(`return d({cmd: 'state'}).module === null;`, 3000));
    assert.equal((await g.state()).shell.screen, 'home');
    assert.deepEqual(g.errors, []);
    await ctx.close();
  } finally {
    await env.browser.close();
    env.server.close();
  }
});
