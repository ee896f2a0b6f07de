// The page in a phone's browser, played by touch: a level won and kept over a reload, quick flicks on a
// slow phone, the simulated phone's share opening the rotate mode, a second tab that does not save, and
// a download that fails.
// Screenshots land in TESSERA_WEB_SHOTS (default build/web-shots).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, servePage, phone, Player } from './page.mjs';

const root = resolve(import.meta.dirname, '../..');
const pageDir = process.env.TESSERA_WEB_PAGE || join(root, 'build/web');
const shots = process.env.TESSERA_WEB_SHOTS || join(root, 'build/web-shots');
const day = '?date=2026-03-02';
let browser, served;

before(async () => {
  mkdirSync(shots, { recursive: true });
  served = await servePage(pageDir);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

async function player(context) {
  return new Player(await context.newPage());
}

// A day's first visit shows the login gift a moment after home has come in, and home takes no tap until
// then: the gift is waited for and taken. A later visit that day shows none.
async function home(p, query, { firstToday = true } = {}) {
  await p.open(served.url + query);
  await p.waitFor('UIHome');
  if (firstToday) {
    await p.tap('BtnClose', 'UITipDailyLogin');
    await p.gone('UITipDailyLogin');
  }
  await p.waitFor('BtnPlay', 'UIHome');
}

async function shot(p, name) {
  await p.page.screenshot({ path: join(shots, name) });
}

// The saves have reached IndexedDB: the page's copy is idle and ran after `since`.
async function saved(p, since) {
  await p.page.waitForFunction((t) => {
    const s = window.tessera.saving;
    return !s.running && !s.again && s.lastSaved >= t;
  }, since, { timeout: 10000 });
}

// Opens Beginner level 1 from home and answers its pieces' moves once they have settled in the tray.
async function openLevel1(p) {
  await p.tap('BtnPlay', 'UIHome');
  await p.tapText('Beginner', 'UIMenu');
  await p.tapText('1', 'UILevel');
  await p.waitFor('BtnHint', 'UIGame');
  const moves = await p.settledPlan();
  assert.ok(moves && moves.length === 3, `level 1 has three pieces: ${JSON.stringify(moves)}`);
  return moves;
}

// Every piece, carried once, has gone home.
async function assertAllHome(p, shotName, what) {
  const left = await p.find('UITipScore') ? [] : await p.settledPlan();
  if (left && left.length > 0) {
    await shot(p, shotName);
    assert.fail(`pieces ${left.map((m) => what(m.id)).join(', ')} are still in the tray`);
  }
}

test('a fresh player wins Beginner level 1 by touch, and a reload keeps the star and opens level 2', async () => {
  const context = await browser.newContext(phone);
  const p = await player(context);
  await home(p, day);
  await shot(p, 'home.png');

  const moves = await openLevel1(p);
  await shot(p, 'level1.png');
  const before = Date.now();
  for (const move of moves) {
    await p.place(move);
    await p.page.waitForTimeout(400);
  }
  await assertAllHome(p, 'level1-stuck.png', (id) => id);
  await p.waitFor('BtnNext', 'UITipScore');
  assert.ok(await p.findText('1/60', 'UITipScore'), 'the result counts the first star of the chapter');
  await shot(p, 'result.png');
  await saved(p, before);

  await p.page.reload();
  await home(p, day, { firstToday: false });
  await p.tap('BtnPlay', 'UIHome');
  await p.waitFor('UIMenuItem', 'UIMenu');
  assert.equal((await p.find('StarNum', 'UIMenu'))?.text, '1', 'the star is counted after the reload');
  assert.ok(await p.findText('1/60', 'UIMenu'), 'Beginner shows one level of 60 won');
  await p.tapText('Beginner', 'UIMenu');
  await p.waitFor('UILevelItem', 'UILevel');
  const items = (await p.objects()).filter((o) => o.name === 'UILevelItem' && o.path.includes('UILevel'));
  const item = (n) => items.find((o) => (o.children || []).some((c) => c.name === 'Num' && c.text === String(n)));
  const locked = (o) => (o.children || []).some((c) => c.name === 'Lock' && c.visible);
  assert.ok(item(2) && !locked(item(2)), 'level 2 is open');
  assert.ok(item(3) && locked(item(3)), 'level 3 is still locked');
  await shot(p, 'levels-after-reload.png');

  // The browser's back is the back key: the level selection goes back to the chapters.
  await p.page.goBack();
  await p.gone('UILevel');
  await p.waitFor('UIMenuItem', 'UIMenu');
  assert.deepEqual(p.errors, []);
  await context.close();
});

// A slow phone brings a finger's landing and its first move into one frame, or its last move and its
// lift: the pieces are still picked up where the finger landed and set where it was let go.
test('quick flicks on a slow phone place the pieces where they are let go', async () => {
  const context = await browser.newContext(phone);
  const p = await player(context);
  await home(p, day);
  const moves = await openLevel1(p);
  const ways = [{ landing: true, lift: false }, { landing: false, lift: true }, { landing: true, lift: true }];
  const named = (w) => [w.landing && 'landing and first move', w.lift && 'last move and lift'].filter(Boolean);
  const ofPiece = new Map(moves.map((m, i) => [m.id, ways[i]]));
  for (const [i, move] of moves.entries()) {
    await p.flick(move, ways[i]);
    await p.page.waitForTimeout(400);
  }
  await assertAllHome(p, 'flicks-stuck.png', (id) => `${id} (${named(ofPiece.get(id)).join(' and ')} in one frame)`);
  await p.waitFor('BtnNext', 'UITipScore');
  await shot(p, 'flicks-result.png');
  assert.deepEqual(p.errors, []);
  await context.close();
});

test('on the simulated phone a share opens the rotate mode', async () => {
  const context = await browser.newContext(phone);
  const p = await player(context);
  await home(p, day + '&phone=1');
  await p.tap('BtnRotate', 'UIHome');
  await p.tap('BtnShare', 'UITipShareUnlock');
  // The day's first share pays its diamonds.
  await p.waitFor('BtnOK', 'UITipGetGift');
  await shot(p, 'share-gift.png');
  await p.tap('BtnOK', 'UITipGetGift');
  await p.gone('UITipGetGift');
  await p.waitFor('BtnRotate', 'UIHome');
  assert.equal(await p.find('RotateLock', 'UIHome'), null, 'the lock on Rotate Mode is gone');
  await p.tap('BtnRotate', 'UIHome');
  await p.waitFor('UIMenuItem_Rotate', 'UIMenu_Rotate');
  assert.ok(await p.findText('R Novice', 'UIMenu_Rotate'), 'the rotate chapters are listed');
  await shot(p, 'rotate-chapters.png');
  assert.deepEqual(p.errors, []);
  await context.close();
});

test('a second tab on the same profile shows the progress but does not save', async () => {
  const context = await browser.newContext(phone);
  const first = await player(context);
  await home(first, day);
  const second = await player(context);
  await second.open(served.url + day);
  await second.page.waitForSelector('#notice', { state: 'visible' });
  assert.match(await second.page.textContent('#notice'), /open in another tab/);
  assert.equal(await second.page.evaluate(() => window.tessera.saving.allowed), false);
  assert.equal(await first.page.evaluate(() => window.tessera.saving.allowed), true);
  await shot(second, 'second-tab.png');
  await context.close();
});

test('a page whose game did not download says so in words', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.route('**/index.wasm', (route) => route.abort());
  await page.goto(served.url);
  await page.waitForSelector('#notice', { state: 'visible', timeout: 20000 });
  assert.match(await page.textContent('#notice'), /could not be loaded/);
  await page.screenshot({ path: join(shots, 'failed-download.png') });
  await context.close();
});

test('the game fetches through the browser with the same caps, timeouts and refusals', async () => {
  const context = await browser.newContext(phone);
  const p = await player(context);
  const base = served.url + 'http/';
  await p.page.route(base + 'ok', (r) => r.fulfill({ status: 200, body: 'hello' }));
  await p.page.route(base + 'missing', (r) => r.fulfill({ status: 404, body: 'no' }));
  await p.page.route(base + 'big', (r) => r.fulfill({ status: 200, body: 'x'.repeat(5000) }));
  await p.page.route(base + 'slow', () => {});  // never answers
  await home(p, day);
  const get = (url) => p.page.evaluate((u) =>
    window.tessera.module.ccall('tessera_http_get', 'number', ['string', 'number', 'number'], [u, 1000, 800]), url);
  const result = async (id) => {
    const end = Date.now() + 10000;
    for (;;) {
      const r = await p.page.evaluate((n) => {
        const m = window.tessera.module;
        const ptr = m._tessera_http_result(n);
        const text = UTF8ToString(ptr);
        m._free(ptr);
        return JSON.parse(text);
      }, id);
      if (r.done || Date.now() > end) return r;
      await p.page.waitForTimeout(50);
    }
  };
  const cases = [
    { url: base + 'ok', ok: true, status: 200, bytes: 5 },
    { url: base + 'missing', ok: false, status: 404, error: /HTTP status 404/ },
    { url: base + 'big', ok: false, error: /larger than the cap of 1000 bytes/ },
    { url: base + 'slow', ok: false, status: 0, error: /no answer/ },
    { url: 'ftp://127.0.0.1/file', ok: false, status: 0, error: /only http and https/ },
  ];
  const ids = [];
  for (const c of cases) ids.push(await get(c.url));
  for (const [i, c] of cases.entries()) {
    const r = await result(ids[i]);
    assert.ok(r.done, `${c.url} finishes`);
    assert.equal(r.ok, c.ok, c.url);
    if (c.status !== undefined) assert.equal(r.status, c.status, c.url);
    if (c.bytes !== undefined) assert.equal(r.bytes, c.bytes, c.url);
    if (c.error) assert.match(r.error, c.error, c.url);
    if (!c.ok) assert.equal(r.bytes, 0, `${c.url} keeps no body`);
  }
  await context.close();
});
