// Quit in the browser: a page cannot close itself, so Quit writes the store, silences the game,
// stops its frames and shows the end panel, whose button plays again without a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const {useBrowser, GamePage, PHONE, SITE} = require('./browser.js');

const SHOTS = path.join(SITE, '..', 'test-shots');
fs.mkdirSync(SHOTS, {recursive: true});

const env = useBrowser(test);

test('Quit writes the store, stops the sound and the frames, and the end panel plays again', {timeout: 120000}, async () => {
  const ctx = await env.browser.newContext(PHONE);
  const g = await GamePage.open(ctx, env.url);
  await g.toMenu();
  const voices = () => g.run(() => Module.dulcoraAudio.voices.size);
  const ticks = () => g.run(() => dulcoraStats().ticks);
  const panel = () => g.run(() => !document.getElementById('ended').hidden);
  assert.ok(await voices() >= 1, 'the menu music plays');
  assert.equal(await panel(), false);

  assert.equal((await g.cmd({cmd: 'key', key: 'back'})).ok, true);
  await g.advance(800);
  // The consent wrote the storage; without it there, a write at Quit is plain to see.
  await g.run(() => localStorage.removeItem('dulcora'));
  assert.equal((await g.touch('mv_exit.btn3')).ok, true);

  const stored = JSON.parse(await g.run(() => localStorage.getItem('dulcora')) || 'null');
  assert.ok(stored, 'Quit wrote the store');
  assert.equal(stored.agree_privacy, 1);
  for (const key of ['jucat1', 'jucat2', 'jucat3', 'jucat4', 'jucat5']) assert.equal(stored[key], 0, key);
  assert.deepEqual((await g.state()).sounds, [], 'the game plays nothing');
  assert.equal(await voices(), 0, 'the page plays nothing');
  assert.equal(await panel(), true, 'the end panel shows');
  const before = await ticks();
  await g.page.waitForTimeout(300);
  assert.equal(await ticks(), before, 'the frames have stopped');
  await g.page.screenshot({path: path.join(SHOTS, 'ended.png')});

  // The panel's one button: a new game in the same page, the notice already agreed.
  await g.page.tap('#again');
  assert.equal(await panel(), false);
  await g.page.waitForTimeout(300);
  assert.ok(await ticks() > before, 'the frames run again');
  const s = await g.state();
  assert.ok(s.time_ms < 1000, `a new game (at ${s.time_ms} ms)`);
  await g.toMenu();
  assert.equal((await g.state()).shell.screen, 'home');
  assert.ok(await voices() >= 1, 'the menu music plays again');
  assert.deepEqual(g.errors, []);
  await ctx.close();
});
