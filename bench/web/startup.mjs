// Start-up and idle of the page in Debian's chromium (390 x 844, pixel ratio 3, touch), beside a bare
// SDL2 page from the same emscripten and SDL build that clears its canvas once.
//   node bench/web/startup.mjs [RUNS]      (after scripts/web; TESSERA_WEB_PAGE for another page folder)
// Start-up: navigation to the first drawn frame that shows home (the game) or the cleared frame (bare),
// median of RUNS fresh profiles. Idle: the renderer's main-thread busy time over 10 s on the still home
// screen, in % of a core.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, servePage, phone } from '../../tests/web/page.mjs';

const root = resolve(import.meta.dirname, '../..');
const runs = Number(process.argv[2] || 5);
const out = join(root, 'build/web-bench');
mkdirSync(out, { recursive: true });

const deps = execFileSync(join(root, 'cmake/web/deps.sh'), { encoding: 'utf8' }).trim().split('\n').pop();
execFileSync('emcc', ['-O2', join(root, 'bench/web/bare.c'), `-I${deps}/include/SDL2`, `${deps}/lib/libSDL2.a`,
  '-sENVIRONMENT=web', '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall',
  '-o', join(out, 'bare.js')], { stdio: 'inherit', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
copyFileSync(join(root, 'bench/web/bare.html'), join(out, 'index.html'));

const game = await servePage(process.env.TESSERA_WEB_PAGE || join(root, 'build/web'));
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

const gameReady = () => new Promise((done) => {
  const look = () => {
    const t = window.tessera;
    if (t && t.drawnFrames() > 0) {
      const roots = t.dumpScene() || [];
      const home = JSON.stringify(roots).includes('"name":"UIHome","active":true,"visible":true');
      if (home) return done(performance.now());
    }
    requestAnimationFrame(look);
  };
  look();
});
const bareReady = () => new Promise((done) => {
  const look = () => (window.bareFirstFrame ? done(window.bareFirstFrame) : requestAnimationFrame(look));
  look();
});

async function idle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.waitForTimeout(3000);  // the opening animations end
  const before = await busy();
  await page.waitForTimeout(10000);
  return ((await busy()) - before) / 10 * 100;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const results = { game: [], bare: [] };
let gameIdle = 0, bareIdle = 0;
for (let i = 0; i < runs; ++i) {
  for (const [name, url, ready] of [['bare', bare.url, bareReady], ['game', game.url + '?date=2026-03-02', gameReady]]) {
    const r = await startup(url, ready);
    results[name].push(r.ms);
    if (i === 0) {
      const cpu = await idle(r.page);
      if (name === 'game') gameIdle = cpu; else bareIdle = cpu;
    }
    await r.context.close();
  }
}
await browser.close();
game.server.close();
bare.server.close();
const g = median(results.game), b = median(results.bare);
console.log(`start-up to the first frame (median of ${runs}): game ${g.toFixed(0)} ms, bare SDL2 page ${b.toFixed(0)} ms, ratio ${(g / b).toFixed(2)}`);
console.log(`  game runs: ${results.game.map((x) => x.toFixed(0)).join(' ')} ms; bare runs: ${results.bare.map((x) => x.toFixed(0)).join(' ')} ms`);
console.log(`idle on the still home screen (renderer main thread, 10 s): game ${gameIdle.toFixed(2)} % of a core, bare ${bareIdle.toFixed(2)} %`);
