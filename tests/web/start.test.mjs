// The page's start: what it downloads, when its sound starts, and a stored record it cannot use.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { launch, servePage, phone, Player } from './page.mjs';

const root = resolve(import.meta.dirname, '../..');
const pageDir = process.env.TESSERA_WEB_PAGE || join(root, 'build/web');
const day = '?date=2026-03-02';
let browser, served;

before(async () => {
  served = await servePage(pageDir);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

async function home(p, query = day) {
  await p.open(served.url + query);
  await p.waitFor('UIHome');
}

test('the wasm and the data file are asked for before index.js, and each only once', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname.slice(1)));
  await home(new Player(page));
  const files = asked.filter((name) => /^index\.(js|wasm|data)$/.test(name));
  // A preload the game's own request cannot use (another request mode) downloads the file twice.
  assert.deepEqual([...files].sort(), ['index.data', 'index.js', 'index.wasm'], `asked for: ${files.join(' ')}`);
  assert.equal(files[2], 'index.js', `both downloads start with the page: ${files.join(' ')}`);
  await context.close();
});

// The game's log at start: the atlas is read in the form the data file carries, and nothing else on the
// way to home is missing or refused.
test('home comes up without a warning or an error in the game log', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const p = new Player(page);
  await home(p);
  await p.waitFor('BtnPlay', 'UIHome');
  const bad = lines.filter((l) => /^\S+ \S+ (warning|error|critical) /.test(l));
  assert.deepEqual(bad, [], `the start logged:\n${bad.join('\n')}`);
  assert.deepEqual(p.errors, []);
  await context.close();
});

// Every audio context the page makes, and whether its output ever carried a sound.
function listenToAudio() {
  window.audioContexts = [];
  window.soundHeard = false;
  const Base = window.AudioContext;
  window.AudioContext = class extends Base {
    constructor(...args) {
      super(...args);
      window.audioContexts.push(this);
    }
  };
  const onProcess = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    get() { return onProcess.get.call(this); },
    set(handler) {
      onProcess.set.call(this, (e) => {
        handler(e);
        const out = e.outputBuffer.getChannelData(0);
        if (out.some((x) => x !== 0)) window.soundHeard = true;
      });
    },
  });
}

test('no audio context exists before the first touch; one runs after it and the home music plays', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(listenToAudio);
  const p = new Player(page);
  await home(p);
  await p.frames(10);
  assert.equal(await page.evaluate(() => window.audioContexts.length), 0, 'an audio context before any touch');

  await page.touchscreen.tap(8, 8);  // a corner of home without a button
  await page.waitForFunction(() => window.audioContexts.length === 1 && window.audioContexts[0].state === 'running',
    null, { timeout: 10000 });
  await page.waitForFunction(() => window.soundHeard, null, { timeout: 10000 });
  await page.touchscreen.tap(8, 8);
  await p.frames(5);
  assert.equal(await page.evaluate(() => window.audioContexts.length), 1, 'a second touch makes no second context');
  assert.deepEqual(p.errors, []);
  await context.close();
});

// The page's saves in IndexedDB (emscripten's IDBFS: one record a file, keyed by its path), with `from`
// replaced by `to` of the same length. A WAL file's frames carry running checksums, made again here as
// SQLite makes them, or SQLite would ignore the rewritten frames.
function rewriteSaves([from, to]) {
  const resum = (wal) => {
    const view = new DataView(wal.buffer, wal.byteOffset, wal.byteLength);
    const little = view.getUint32(0) === 0x377f0682;
    const pageSize = view.getUint32(8);
    let s0 = 0, s1 = 0;
    const sum = (start, end) => {
      for (let i = start; i < end; i += 8) {
        s0 = (s0 + view.getUint32(i, little) + s1) >>> 0;
        s1 = (s1 + view.getUint32(i + 4, little) + s0) >>> 0;
      }
    };
    sum(0, 24);
    view.setUint32(24, s0);
    view.setUint32(28, s1);
    for (let frame = 32; frame + 24 + pageSize <= wal.length; frame += 24 + pageSize) {
      sum(frame, frame + 8);
      sum(frame + 24, frame + 24 + pageSize);
      view.setUint32(frame + 16, s0);
      view.setUint32(frame + 20, s1);
    }
  };
  return new Promise((done, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const all = files.openCursor();
      let changed = 0;
      const enc = new TextEncoder();
      const [a, b] = [enc.encode(from), enc.encode(to)];
      all.onsuccess = () => {
        const cursor = all.result;
        if (!cursor) {
          db.close();
          done(changed);
          return;
        }
        const entry = cursor.value;
        if (entry.contents) {
          const bytes = new Uint8Array(entry.contents);
          let hit = false;
          for (let i = 0; i + a.length <= bytes.length; ++i) {
            if (a.every((x, k) => bytes[i + k] === x)) {
              bytes.set(b, i);
              hit = true;
            }
          }
          if (hit) {
            ++changed;
            if (cursor.key.endsWith('-wal')) resum(bytes);
            cursor.update({ ...entry, contents: bytes });
          }
        }
        cursor.continue();
      };
    };
  });
}

test('a stored setting of the wrong kind is logged and home still shows', async () => {
  const context = await browser.newContext(phone);
  const first = new Player(await context.newPage());
  await home(first);
  await first.page.waitForFunction(() => window.tessera.saving.lastSaved > 0 && !window.tessera.saving.running,
    null, { timeout: 10000 });
  await first.page.close();

  // On the page's own address, before the game runs: the sound switch becomes a number.
  const page = await context.newPage();
  await page.route('**/index.js', (route) => route.abort());
  await page.goto(served.url);
  const changed = await page.evaluate(rewriteSaves, ['"sound":true', '"sound":1234']);
  assert.ok(changed > 0, 'the setting was found in the saves');
  await page.unroute('**/index.js');

  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const p = new Player(page);
  await home(p);
  await p.waitFor('BtnPlay', 'UIHome');
  assert.ok(lines.some((l) => /DataSettingSave.*sound/.test(l)), `no log line names the setting:\n${lines.join('\n')}`);
  assert.deepEqual(p.errors, []);
  await context.close();
});
