// Start-up and idle of the page in Debian's chromium (390 x 844, pixel ratio 3, touch), beside a bare
// SDL2 page from the same emscripten and SDL build that clears its canvas once.
//   node bench/web/startup.mjs [RUNS] [PAGE_FOLDER...]
// (after scripts/web; TESSERA_WEB_PAGE for another page folder than build/web). Further folders (an older
// build of the page, say) are timed in the same runs, each against the same bare page.
// Start-up: navigation to the first drawn frame that shows home (the game) or the cleared frame (bare),
// median of RUNS fresh profiles; the clock stops when that frame is up, before the scene is read to check
// it. Idle: the renderer's main-thread busy time over 10 s on the still home screen after one touch
// (which starts the sound, so the music plays), in % of a core.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, servePage, phone } from '../../tests/web/page.mjs';

const root = resolve(import.meta.dirname, '../..');
const runs = Number(process.argv[2] || 5);
const extra = process.argv.slice(3).map((f) => resolve(f));
const out = join(root, 'build/web-bench');
mkdirSync(out, { recursive: true });

const deps = execFileSync(join(root, 'cmake/web/deps.sh'), { encoding: 'utf8' }).trim().split('\n').pop();
execFileSync('emcc', ['-O2', join(root, 'bench/web/bare.c'), `-I${deps}/include/SDL2`, `${deps}/lib/libSDL2.a`,
  '-sENVIRONMENT=web', '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall',
  '-o', join(out, 'bare.js')], { stdio: 'inherit', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
copyFileSync(join(root, 'bench/web/bare.html'), join(out, 'index.html'));

const folders = [process.env.TESSERA_WEB_PAGE || join(root, 'build/web'), ...extra];
const games = [];
for (const folder of folders) games.push({ folder, ...(await servePage(folder)) });
const bare = await servePage(out);
const browser = await launch();

// Milliseconds from navigation to the first frame that shows what `ready` waits for.
async function startup(url, ready) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'commit' });
  const ms = await page.evaluate(ready);
  return { ms, page, context };
}

// Looks once an animation frame, after the game's own frame in it.
const gameReady = () => new Promise((done) => {
  const look = () => {
    const at = performance.now();
    const t = window.tessera;
    if (t && t.drawnFrames() > 0) {
      const roots = t.dumpScene() || [];
      const home = JSON.stringify(roots).includes('"name":"UIHome","active":true,"visible":true');
      if (home) return done(at);
    }
    requestAnimationFrame(look);
  };
  look();
});
const bareReady = () => new Promise((done) => {
  const look = () => (window.bareFirstFrame ? done(window.bareFirstFrame) : requestAnimationFrame(look));
  look();
});

// One touch first, in the top corner where home has no button: the page starts its sound on it.
async function idle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.touchscreen.tap(8, 8);
  await page.waitForTimeout(3000);  // the opening animations end
  const before = await busy();
  await page.waitForTimeout(10000);
  return ((await busy()) - before) / 10 * 100;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const bareRuns = [];
let bareIdle = 0;
for (const g of games) Object.assign(g, { runs: [], idle: 0 });
for (let i = 0; i < runs; ++i) {
  const order = [['bare', bare.url, bareReady, null], ...games.map((g) => ['game', g.url + '?date=2026-03-02', gameReady, g])];
  for (const [name, url, ready, g] of order) {
    const r = await startup(url, ready);
    (g ? g.runs : bareRuns).push(r.ms);
    if (i === 0) {
      const cpu = await idle(r.page);
      if (g) g.idle = cpu; else bareIdle = cpu;
    }
    await r.context.close();
  }
}
await browser.close();
for (const g of games) g.server.close();
bare.server.close();
const b = median(bareRuns);
console.log(`start-up to the first frame that shows home (median of ${runs}); bare SDL2 page ${b.toFixed(0)} ms (runs ${bareRuns.map((x) => x.toFixed(0)).join(' ')})`);
for (const g of games) {
  const m = median(g.runs);
  console.log(`  ${g.folder}: ${m.toFixed(0)} ms, ratio ${(m / b).toFixed(2)} (runs ${g.runs.map((x) => x.toFixed(0)).join(' ')})`);
}
console.log(`idle on the still home screen after a touch (renderer main thread, 10 s): bare ${bareIdle.toFixed(2)} % of a core`);
for (const g of games) console.log(`  ${g.folder}: ${g.idle.toFixed(2)} % of a core`);
