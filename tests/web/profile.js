// Where a first visit's start-up time goes (not a test: it reports). Build the profiling
// variant first, which keeps the program's function names:
//   emcmake cmake -S . -B build-web-prof -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DDULCORA_WEB_PROFILING=ON
//   cmake --build build-web-prof
//   DULCORA_WEB_SITE=build-web-prof/site node tests/web/profile.js
// Records the browser's CPU profile from navigation to the first frame and prints the
// functions that took the most time of their own, and the same summed by caller chain root.
'use strict';
const {launch, GamePage, PHONE} = require('./browser.js');

(async () => {
  const env = await launch();
  try {
    // The browser's first WebGL context starts its GPU process (half a second under a software
    // renderer): a visit before the measured one, as a phone's browser has that running already.
    const warm = await env.browser.newContext(PHONE);
    await GamePage.open(warm, env.url, {driven: false});
    await warm.close();
    const ctx = await env.browser.newContext(PHONE);
    const page = await ctx.newPage();
    const g = new GamePage(page);
    g.cdp = await ctx.newCDPSession(page);
    await g.cdp.send('Profiler.enable');
    await g.cdp.send('Profiler.setSamplingInterval', {interval: 100});
    await g.cdp.send('Profiler.start');
    await page.goto(env.url);
    const first = await g.until(() => window.Module && Module.firstFrameMs);
    const {profile} = await g.cdp.send('Profiler.stop');
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    let total = 0;
    profile.samples.forEach((id, i) => {
      const n = byId.get(id);
      const dt = (profile.timeDeltas[i + 1] || 0) / 1000;
      const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`;
      if (name === '(idle)') return;
      total += dt;
      self.set(name, (self.get(name) || 0) + dt);
    });
    // Time under each function, its callees included (a function counted once per sample).
    const parent = new Map();
    for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
    const under = new Map();
    profile.samples.forEach((id, i) => {
      const dt = (profile.timeDeltas[i + 1] || 0) / 1000;
      const seen = new Set();
      for (let n = id; n !== undefined; n = parent.get(n)) {
        const name = byId.get(n).callFrame.functionName;
        if (!name || name === '(idle)' || name === '(root)' || seen.has(name)) continue;
        seen.add(name);
        under.set(name, (under.get(name) || 0) + dt);
      }
    });
    console.log(`first frame at ${first.toFixed(0)} ms; ${total.toFixed(0)} ms busy on the page's thread`);
    // The page's own marks (page.js) and when each file arrived.
    const when = await g.run(() => performance.getEntriesByType('mark').map((m) => [m.startTime, m.name])
      .concat(performance.getEntriesByType('resource').map((e) => [e.responseEnd, 'arrived ' + e.name.split('/').pop()]))
      .sort((a, b) => a[0] - b[0]));
    for (const [t, what] of when) console.log(`${t.toFixed(0).padStart(8)} ms  ${what}`);
    for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30))
      console.log(`${ms.toFixed(1).padStart(8)} ms  ${name}`);
    console.log('with what they call:');
    for (const [name, ms] of [...under].sort((a, b) => b[1] - a[1]).slice(0, 40))
      console.log(`${ms.toFixed(1).padStart(8)} ms  ${name}`);
    await ctx.close();
  } finally {
    await env.browser.close();
    env.server.close();
  }
})();
