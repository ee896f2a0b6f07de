// A phone's browser on the Tessera page: Debian's chromium through playwright-core, a 390 x 844 viewport
// at pixel ratio 3 with touch. Objects are found through the scene dump the page exposes, and fingers
// are touch events at their places.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { serve } from './serve.mjs';

export function chromiumPath() {
  if (process.env.TESSERA_CHROMIUM) return process.env.TESSERA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/setup web installs it; TESSERA_CHROMIUM names another)');
}

// The flags keep a headless chromium off the network: this machine's closed network refuses it otherwise.
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--disable-gpu'],
  });
}

export async function servePage(folder) {
  const server = await serve(folder, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function walk(o, parents, out) {
  if (!o.visible) return;
  const path = [...parents, o.name];
  out.push({ ...o, path });
  for (const c of o.children || []) walk(c, path, out);
}

export class Player {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.tessera && window.tessera.drawnFrames() > 0, null, { timeout: 60000 });
  }

  // Every visible object, each with its path of names.
  async objects() {
    const roots = await this.page.evaluate(() => window.tessera.dumpScene());
    const out = [];
    for (const r of roots || []) walk(r, [], out);
    return out;
  }

  // The first visible object named `name` with `under` among its ancestors.
  async find(name, under) {
    const all = await this.objects();
    return all.find((o) => o.name === name && (!under || o.path.includes(under))) || null;
  }

  // The first visible object showing `text` with `under` among its ancestors.
  async findText(text, under) {
    const all = await this.objects();
    return all.find((o) => o.text === text && (!under || o.path.includes(under))) || null;
  }

  // Taps the words `text` (a button's or a list item's label).
  async tapText(text, under, timeout = 15000) {
    const end = Date.now() + timeout;
    let o = null;
    while (!(o = await this.findText(text, under)) && Date.now() < end) await this.page.waitForTimeout(150);
    if (!o) throw new Error(`no "${text}" shows${under ? ' under ' + under : ''}`);
    await this.page.waitForTimeout(300);  // a screen still sliding in takes no taps
    o = await this.findText(text, under);
    const at = await this.toPage(o.canvas);
    await this.page.touchscreen.tap(at.x, at.y);
    return o;
  }

  // Waits until `name` (under `under`) is visible and its place has stopped moving (dialogs slide in).
  async waitFor(name, under, timeout = 15000) {
    const end = Date.now() + timeout;
    let last = null;
    while (Date.now() < end) {
      const o = await this.find(name, under);
      if (o && last && o.canvas[0] === last.canvas[0] && o.canvas[1] === last.canvas[1]) return o;
      last = o;
      await this.page.waitForTimeout(150);
    }
    throw new Error(`${name}${under ? ' under ' + under : ''} did not show within ${timeout} ms`);
  }

  async gone(name, under, timeout = 15000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (!(await this.find(name, under))) return;
      await this.page.waitForTimeout(150);
    }
    throw new Error(`${name} still shows after ${timeout} ms`);
  }

  // A point of the 720 x 1280 canvas in the page's CSS pixels.
  async toPage([x, y]) {
    return this.page.evaluate(([cx, cy]) => {
      const m = window.tessera.module;
      const ptr = m._tessera_canvas_to_screen(cx, cy);
      const at = JSON.parse(UTF8ToString(ptr));
      m._free(ptr);
      return { x: at[0] / devicePixelRatio, y: at[1] / devicePixelRatio };
    }, [x, y]);
  }

  async tap(name, under) {
    const o = await this.waitFor(name, under);
    const at = await this.toPage(o.canvas);
    await this.page.touchscreen.tap(at.x, at.y);
    return o;
  }

  // Waits until the game has run `n` more frames: a busy machine slows the frames, not the test's clock.
  async frames(n = 2) {
    await this.page.evaluate((count) => new Promise((done) => {
      const step = (left) => (left === 0 ? done() : requestAnimationFrame(() => step(left - 1)));
      step(count + 1);
    }), n);
  }

  // One finger through canvas points: down at the first, moving through the rest, up at the last; each
  // step is sent a frame after the one before (a busy or napping page may still take two in one frame).
  async drag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const at = [];
    for (const p of points) at.push(await this.toPage(p));
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
    await touch('touchStart', at[0]);
    for (const p of at.slice(1)) {
      await this.frames(1);
      await touch('touchMove', p);
    }
    await this.frames(2);  // the piece follows the finger before it lets go
    await touch('touchEnd', at[at.length - 1]);
    await this.frames(2);
    await cdp.detach();
  }

  // Finger events dispatched one after another in a single task, so that they reach the game in one
  // frame, as on a slow phone or a page waking from its nap: each is [type, canvas point].
  async together(events) {
    const list = [];
    for (const [type, p] of events) list.push([type, await this.toPage(p)]);
    await this.page.evaluate((items) => {
      const canvas = document.querySelector('#canvas');
      for (const [type, p] of items) {
        const touch = new Touch({ identifier: 2, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x, pageY: p.y,
                                  screenX: p.x, screenY: p.y, radiusX: 4, radiusY: 4, force: 1 });
        const held = type === 'touchend' ? [] : [touch];
        canvas.dispatchEvent(new TouchEvent(type, { touches: held, targetTouches: held, changedTouches: [touch],
                                                    bubbles: true, cancelable: true }));
      }
    }, list);
  }

  // A quick flick home: lifted clear of the tray, then one jump to the drop. `landing` brings the landing
  // and the first move into one frame, `lift` the last move and the lift.
  async flick(move, { landing, lift }) {
    const [gx, gy] = move.grip;
    const lifted = [gx, gy - 150];
    const steps = [];
    steps.push(landing ? [['touchstart', move.grip], ['touchmove', lifted]] : [['touchstart', move.grip]]);
    if (!landing) steps.push([['touchmove', lifted]]);
    steps.push(lift ? [['touchmove', move.drop], ['touchend', move.drop]] : [['touchmove', move.drop]]);
    if (!lift) steps.push([['touchend', move.drop]]);
    for (const events of steps) {
      await this.together(events);
      await this.frames(2);
    }
  }

  // The open level's pieces with the press that lifts each and the release that sets it home.
  async plan() {
    return this.page.evaluate(() => {
      const m = window.tessera.module;
      const ptr = m._tessera_plan_moves();
      const moves = JSON.parse(UTF8ToString(ptr));
      m._free(ptr);
      return moves;
    });
  }

  // The plan once the pieces have settled in the tray (they slide in when a level opens).
  async settledPlan(timeout = 15000) {
    const end = Date.now() + timeout;
    let last = await this.plan();
    while (Date.now() < end) {
      await this.page.waitForTimeout(300);
      const now = await this.plan();
      if (now && JSON.stringify(now) === JSON.stringify(last)) return now;
      last = now;
    }
    throw new Error('the pieces did not settle');
  }

  // Carries a piece home as a finger does: lifted clear of the tray first, then in even steps.
  async place(move) {
    const [gx, gy] = move.grip;
    const [dx, dy] = move.drop;
    const points = [[gx, gy], [gx, gy - 150]];
    for (let i = 1; i <= 8; ++i) points.push([gx + ((dx - gx) * i) / 8, gy - 150 + ((dy - gy + 150) * i) / 8]);
    await this.drag(points);
  }
}
