// The frame plan in WebGL: on the busiest screens the canvas shows the same picture with the
// plan as without it, while the GPU fills fewer pixels. Prints the painted pixels per frame.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {useBrowser, GamePage, PHONE} = require('./browser.js');

const env = useBrowser(test);

// The canvas after a fresh frame, with the plan's hiding on or off, and what that frame filled.
async function frame(g, hiding) {
  await g.run((on) => Module._dulcora_plan_hiding(on ? 1 : 0), hiding);
  await g.run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const picture = await g.page.locator('#canvas').screenshot();
  const painted = await g.run(() => dulcoraStats().painted);
  return {picture, painted};
}

for (const [recipe, button, label, name] of [[2, 'mv2', 'purchasePage', 'shop'], [3, 'mv3', 'decoPage', 'decorating']]) {
  test(`recipe ${recipe}'s ${name} screen: the same picture with fewer pixels filled`, {timeout: 120000}, async () => {
    const ctx = await env.browser.newContext(PHONE);
    const g = await GamePage.open(ctx, env.url);
    await g.toMenu();
    assert.equal((await g.touch(button)).ok, true);
    await g.advance(1100);
    assert.equal(await g.settle(), 0, 'the recipe loads');
    await g.advance(3000);
    assert.equal((await g.cmd({cmd: 'show', label})).ok, true);
    await g.advance(4000);
    const whole = await frame(g, false);
    const planned = await frame(g, true);
    const size = await g.run(() => [Module.canvas.width, Module.canvas.height]);
    console.log(`recipe ${recipe} ${label} on a ${size[0]}x${size[1]} canvas: ${whole.painted} pixels filled ` +
                `per frame without the plan, ${planned.painted} with it (${(planned.painted / whole.painted).toFixed(3)})`);
    assert.ok(planned.painted < whole.painted, 'the plan saves fill');
    assert.ok(planned.picture.equals(whole.picture), 'the same picture');
    assert.deepEqual(g.errors, []);
    await ctx.close();
  });
}
