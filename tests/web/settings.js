// Settings of a test's own for the browser build: the page's settings file is replaced in its
// file system just before the game starts, so a test can name a promotion server or turn the
// grown-up check on without another build.
'use strict';
const fs = require('fs');
const path = require('path');

// The settings the browser build ships with, as a starting point.
function shippedSettings() {
  return JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'settings.json'), 'utf8'));
}

// Every page of `ctx` opened from now on reads `settings` (an object) instead of the shipped file.
async function useSettings(ctx, settings) {
  await ctx.addInitScript((text) => {
    let module;
    const patched = new WeakSet(); // each data package's loader sets Module to itself again
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        if (!m || typeof m !== 'object' || patched.has(m)) return;
        patched.add(m);
        // The game starts once the shell's data is unpacked, which may come after the program:
        // the file is written at the call that starts it.
        let start;
        Object.defineProperty(m, '_dulcora_start', {
          configurable: true,
          get: () => start,
          set: (f) => {
            start = (...args) => {
              m.FS.writeFile('/data/settings.json', text);
              return f(...args);
            };
          },
        });
      },
    });
  }, JSON.stringify(settings));
}

module.exports = {shippedSettings, useSettings};
