// The grown-up check in the browser build, turned on through the page's settings file: a
// promotion link opens only after the lock is held for 3 s by a finger; the close button and
// 10 s without a hold cancel it. The promotion server is this test's own, on 127.0.0.1.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {useBrowser, GamePage, PHONE} = require('./browser.js');
const {shippedSettings, useSettings} = require('./settings.js');

// An 8 x 8 pink square: the promotion picture.
const PICTURE = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAADED76LAAAAEklEQVR4nGN4FtDzHx9mGBkKANZusEFqs7PJAAAAAElFTkSuQmCC', 'base64');
const FEED = '<promo><gTitle>choco</gTitle><gId>com.other.game</gId></promo>';
const LINK = 'market://details?id=com.other.game';

const env = useBrowser(test);

// A phone whose game reads these settings, with this test's promotion server.
async function phoneWithSettings(settings) {
  const ctx = await env.browser.newContext(PHONE);
  await useSettings(ctx, settings);
  const origin = new URL(env.url);
  await ctx.route('**/*', (route) => {
    const url = new URL(route.request().url());
    // Nothing leaves this machine: the store page a passed check opens goes nowhere.
    if (url.hostname !== origin.hostname || url.port !== origin.port) return route.abort();
    if (url.pathname === '/mobile/dulcora.xml') return route.fulfill({status: 200, contentType: 'text/xml', body: FEED});
    if (url.pathname === '/mobile/promo/choco.png') return route.fulfill({status: 200, contentType: 'image/png', body: PICTURE});
    if (url.pathname.startsWith('/mobile/')) return route.fulfill({status: 200, body: 'ok'});
    return route.continue();
  });
  return ctx;
}

const gate = async (g) => (await g.fields()).shell.gate;
const links = async (g) => (await g.state()).links;

test('with parentalGate on, a link leaves the page only after a 3 s hold; close and 10 s cancel', {timeout: 180000}, async () => {
  const ctx = await phoneWithSettings({...shippedSettings(), promoServer: env.url, parentalGate: true});
  const g = await GamePage.open(ctx, env.url);
  await g.toMenu();
  assert.equal((await g.query('_gg')).buttonMode, true, 'the promotion button has its picture');

  // Cancel: the close button.
  assert.equal((await g.touch('_gg')).ok, true);
  assert.equal((await gate(g)).link, LINK);
  assert.equal((await g.query('mv_gate')).visible, true);
  assert.equal((await g.touch('mv_gate.gateClose')).ok, true);
  assert.equal(await gate(g), null);
  assert.equal((await g.query('mv_gate')).visible, false);
  assert.deepEqual(await links(g), []);

  // Time-out: 10 s with no hold.
  assert.equal((await g.touch('_gg')).ok, true);
  await g.advance(9900);
  assert.notEqual(await gate(g), null, 'still up just before 10 s');
  await g.advance(200);
  assert.equal(await gate(g), null, 'gone after 10 s');
  assert.deepEqual(await links(g), []);

  // A short hold fills part of the ring and opens nothing.
  assert.equal((await g.touch('_gg')).ok, true);
  const at = await g.cmd({cmd: 'point', path: 'mv_gate.gateHold'});
  assert.equal(at.ok, true);
  await g.finger('touchStart', at.x, at.y);
  await g.advance(1500);
  assert.equal((await gate(g)).segments, 12, 'half the ring after 1.5 s');
  await g.finger('touchEnd', at.x, at.y);
  await g.advance(100);
  assert.equal((await gate(g)).segments, 0, 'emptied on letting go');
  assert.deepEqual(await links(g), []);

  // Pass: a finger held on the lock for 3 s.
  await g.finger('touchStart', at.x, at.y);
  for (let t = 0; t < 2900; t += 100) await g.advance(100);
  assert.deepEqual(await links(g), [], 'not yet at 2.9 s');
  await g.advance(150);
  assert.deepEqual(await links(g), [LINK]);
  assert.equal(await gate(g), null);
  await g.finger('touchEnd', at.x, at.y);
  assert.deepEqual(g.errors, []);
  await ctx.close();
});
