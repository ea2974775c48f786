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
    let patched = false;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        if (patched || !m || !Array.isArray(m.postRun)) return;
        patched = true;
        // One step in place of the page's own, so the file is there before the game starts
        // whatever order the runtime calls its steps in.
        const steps = m.postRun.splice(0);
        m.postRun.push(() => {
          m.FS.writeFile('/data/settings.json', text);
          for (const step of steps) step();
        });
      },
    });
  }, JSON.stringify(settings));
}

module.exports = {shippedSettings, useSettings};
