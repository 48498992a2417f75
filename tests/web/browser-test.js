// The web build (build-web/, from scripts/web.sh) in headless Chromium, driven through the
// DevTools protocol: the page, the home screen's picture, touch in portrait and landscape, the
// back gesture, saved settings and a best result across a reload, offline play, sharing.
//   node tests/web/browser-test.js [build-web] [--only NAME]
// Prints one line per case and the page's timings; exits 1 when any case fails.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : 'build-web');
const only = process.argv.includes('--only') ? process.argv[process.argv.indexOf('--only') + 1] : null;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// A plain file server on a free port of 127.0.0.1 (service workers need http://127.0.0.1 or https).
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// The screenshot's pixels, summarised in the page: what `measure` returns for them.
async function look(page, measure, arg) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64, body, a) => {
    const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const img = g.getImageData(0, 0, c.width, c.height);
    return new Function('img', 'arg', body)(img, a);
  }, shot, measure, arg);
}

// Where the pixels near a colour are: their share of the picture and their centre.
const FIND = `
  const [r, g, b, tol] = arg; let n = 0, sx = 0, sy = 0;
  for (let y = 0; y < img.height; y += 2) for (let x = 0; x < img.width; x += 2) {
    const i = 4 * (y * img.width + x), d = img.data;
    if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - g) + Math.abs(d[i + 2] - b) <= tol) { n++; sx += x; sy += y; }
  }
  return { share: n / (img.width * img.height / 4), x: n ? sx / n : -1, y: n ? sy / n : -1 };`;
// The picture shrunk to a 32x32 grid of grey levels, to compare two pictures.
const GRID = `
  const out = []; const cw = img.width / 32, ch = img.height / 32;
  for (let gy = 0; gy < 32; gy++) for (let gx = 0; gx < 32; gx++) {
    const i = 4 * (Math.floor((gy + 0.5) * ch) * img.width + Math.floor((gx + 0.5) * cw)), d = img.data;
    out.push((d[i] + d[i + 1] + d[i + 2]) / 3);
  }
  return out;`;
// The colours across the middle row at the centres of four equal columns.
const CARDS = `
  const y = Math.floor(img.height * 0.5), out = [];
  for (const f of [0.14, 0.38, 0.62, 0.86]) {
    const i = 4 * (y * img.width + Math.floor(img.width * f)); out.push([img.data[i], img.data[i + 1], img.data[i + 2]]);
  }
  return out;`;
// The lower part of the card of a colour (its bounding box), where its best is written: the grey
// level of each of its pixels, and the card's size.
const PLATE = `
  const [r, g, b, tol] = arg; let x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (let y = 0; y < img.height; y++) for (let x = 0; x < img.width; x++) {
    const i = 4 * (y * img.width + x), d = img.data;
    if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - g) + Math.abs(d[i + 2] - b) <= tol) {
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
    }
  }
  if (x1 < 0) return { width: 0, height: 0, grid: [] };
  const grid = [], top = Math.floor(y0 + 0.6 * (y1 - y0));
  for (let y = top; y <= y1; y++) for (let x = x0; x <= x1; x++) {
    const i = 4 * (y * img.width + x), d = img.data;
    grid.push((d[i] + d[i + 1] + d[i + 2]) / 3);
  }
  return { width: x1 - x0, height: y1 - y0, grid };`;
const difference = (a, b) => a.reduce((s, v, i) => s + Math.abs(v - b[i]), 0) / a.length;
const colourDistance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

// The four cards of the home screen: four bright, distinct colours, none the background's.
function fourCards(colours) {
  const background = [0x1b, 0x1d, 0x2a];
  for (let i = 0; i < 4; i++) {
    if (colourDistance(colours[i], background) < 150) return false;
    for (let j = 0; j < i; j++) if (colourDistance(colours[i], colours[j]) < 40) return false;
  }
  return true;
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(200);
  }
}

const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: false };
const DESKTOP = { width: 800, height: 450 };

async function main() {
  const server = await serve();
  const port = server.address().port;
  const base = 'http://127.0.0.1:' + port + '/';
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  let failed = 0;
  let lastPage = null;

  // Each case in a fresh profile of its own, with the page's errors gathered.
  async function open(viewport, query, before) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
    page.on('pageerror', e => page.errors.push(e.message));
    await page.setViewport(viewport);
    if (before) await page.evaluateOnNewDocument(before);
    const start = Date.now();
    await page.goto(base + (query || ''), { waitUntil: 'load' });
    page.context_ = context;
    lastPage = page;
    page.openedAt = start;
    return page;
  }
  async function runCase(name, body) {
    if (only && only !== name) return;
    try {
      await body();
      console.log('ok   ' + name);
    } catch (e) {
      failed++;
      console.log('FAIL ' + name + ': ' + e.message);
      // GREL_WEB_SHOTS=DIR keeps the picture a failed case ended on.
      if (process.env.GREL_WEB_SHOTS && lastPage)
        await lastPage.screenshot({ path: path.join(process.env.GREL_WEB_SHOTS, name.replace(/\W+/g, '-') + '.png') }).catch(() => {});
    }
  }
  // A finger held for a few frames, as a person taps: a press and release within one frame of a
  // slow software-drawn page may never be seen as a tap.
  const tap = async (page, x, y) => {
    await page.touchscreen.touchStart(Math.round(x), Math.round(y));
    await sleep(120);
    await page.touchscreen.touchEnd();
  };
  // Taps START until it is gone: a tap during the scene's fade-in is not yet taken, and the first
  // tap asks for full screen, which may move everything (START is looked for again each time).
  const tapStart = async page => {
    const orange = [0xf3, 0x9c, 0x4a, 60];
    for (let attempt = 0; ; attempt++) {
      const start = await until('the START button', async () => {
        const f = await look(page, FIND, orange);
        return f.share > 0.005 ? f : null;
      }, 30);
      await tap(page, start.x, start.y);
      await sleep(700);
      if ((await look(page, FIND, orange)).share < 0.002) return;
      if (attempt === 4) throw new Error('START does not answer a tap');
    }
  };
  // A swipe of 150 pixels from (cx, cy) along (dx, dy).
  const swipe = async (page, cx, cy, dx, dy) => {
    await page.touchscreen.touchStart(cx, cy);
    for (let i = 1; i <= 6; i++) { await page.touchscreen.touchMove(cx + 25 * i * dx, cy + 25 * i * dy); await sleep(16); }
    await page.touchscreen.touchEnd();
  };
  const swipeUp = async (page, cx, cy) => {
    await page.touchscreen.touchStart(cx, cy + 60);
    for (let i = 1; i <= 6; i++) { await page.touchscreen.touchMove(cx, cy + 60 - 25 * i); await sleep(16); }
    await page.touchscreen.touchEnd();
  };
  const homeShown = page => until('the home screen', async () => fourCards(await look(page, CARDS)), 30);

  await runCase('home screen', async () => {
    const page = await open(DESKTOP);
    await homeShown(page);
    console.log('     page open to home screen: ' + (Date.now() - page.openedAt) + ' ms');
    // The splash came first. Its 2 s count from the page's start, then it closes in 0.5 s, and it
    // stands at least 0.5 s of its own: the home screen comes no sooner than either allows (give or
    // take 0.1 s: the game and this page each read the page's start off their own clock).
    const scenes = await page.evaluate(() => Module.grelScenes);
    const names = scenes.map(s => s.name).join(' ');
    if (!/^Splash Home\b/.test(names)) throw new Error('the scenes shown: ' + names);
    const splashAt = scenes[0].at / 1000, homeAt = scenes[1].at / 1000;
    console.log(`     splash from ${splashAt.toFixed(2)} s, home from ${homeAt.toFixed(2)} s of the page's clock`);
    if (!(homeAt >= 2.4 && homeAt - splashAt >= 0.9)) throw new Error(`the splash stood from ${splashAt.toFixed(2)} s to ${homeAt.toFixed(2)} s`);
    await sleep(500);
    if (page.errors.length) throw new Error('console errors: ' + page.errors.join(' | '));
    await page.context_.close();
  });

  // Tap the START button (found by its colour), then swipe up: the picture changes far more than
  // it does by itself in the same time.
  for (const [label, viewport] of [['portrait', PORTRAIT], ['landscape', LANDSCAPE]]) {
    await runCase('swipe moves the character, ' + label, async () => {
      const page = await open(viewport, '?scene=Game2');
      await tapStart(page);
      await sleep(1500);
      const a = await look(page, GRID);
      await sleep(600);
      const b = await look(page, GRID);
      await swipeUp(page, viewport.width / 2, viewport.height / 2);
      await sleep(600);
      const c = await look(page, GRID);
      const idle = difference(a, b), moved = difference(b, c);
      console.log(`     picture change ${moved.toFixed(2)} after the swipe, ${idle.toFixed(2)} idle`);
      if (!(moved > 1 && moved > 2 * idle)) throw new Error(`picture change ${moved.toFixed(2)} after the swipe, ${idle.toFixed(2)} idle`);
      if (page.errors.length) throw new Error('console errors: ' + page.errors.join(' | '));
      await page.context_.close();
    });
  }

  // The back gesture opens the pause panel (a large cream panel) where there was none.
  await runCase('back gesture pauses', async () => {
    const page = await open(LANDSCAPE, '?scene=Game2');
    await tapStart(page);
    const cream = [0xff, 0xf4, 0xe1, 40];
    const before = await until('the start panel gone', async () => {
      const f = await look(page, FIND, cream);
      return f.share < 0.05 ? f : null;
    }, 10);
    await page.goBack();
    const after = await until('the pause panel', async () => {
      const f = await look(page, FIND, cream);
      return f.share > 0.15 ? f : null;
    }, 10);
    if (!page.url().startsWith(base)) throw new Error('the back gesture left the game for ' + page.url());
    if (after.share <= before.share) throw new Error('no panel');
    await page.context_.close();
  });

  // A hidden tab pauses the game as a lost focus does: shown again, it has the pause panel up.
  await runCase('hidden tab pauses', async () => {
    const page = await open(LANDSCAPE, '?scene=Game2');
    await tapStart(page);
    const cream = [0xff, 0xf4, 0xe1, 40];
    await until('the start panel gone', async () => (await look(page, FIND, cream)).share < 0.05, 10);
    const setHidden = hidden => page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await sleep(500);
    await setHidden(false);
    await until('the pause panel', async () => (await look(page, FIND, cream)).share > 0.15, 10);
    await page.context_.close();
  });

  // A choice kept by the game (the settings panel's reduced motion, saved as it is made) is still
  // there after a reload: it came back from IndexedDB, as the files in memory start empty. The
  // taps are at the panel's places in this landscape phone's layout.
  await runCase('saved progress survives a reload', async () => {
    const page = await open(LANDSCAPE);
    await homeShown(page);
    const read = () => page.evaluate(() => {
      try { return new TextDecoder().decode(Module.FS.readFile('/data/store.txt')); } catch (e) { return ''; }
    });
    const entries = text => text.split('\n').filter(l => /^[^#].*=/.test(l) && !/^(end|grel)/i.test(l)).sort().join('\n');
    const before = entries(await read());
    await sleep(2000);  // the splash's fade is over
    await tap(page, 671, 344);  // Settings, the last of the bottom row
    await sleep(1200);
    await tap(page, 422, 245);  // Reduced motion
    const saved = await until('the choice saved', async () => {
      const now = entries(await read());
      return now !== before ? now : null;
    }, 10);
    await until('the copy to IndexedDB', () => page.evaluate(() => !Module.grelSyncing()), 10);
    await page.reload({ waitUntil: 'load' });
    await homeShown(page);
    const again = entries(await read());
    if (again !== saved) throw new Error('the store after the reload: ' + JSON.stringify(again) + ', before it: ' + JSON.stringify(saved));
    if (page.errors.length) throw new Error('console errors: ' + page.errors.join(' | '));
    await page.context_.close();
  });

  // A best result is kept across a reload: a run of the endless mode stores its distance when
  // the tab is hidden (as a lost focus), and the reloaded home screen, with the files in memory
  // started empty, shows it on the Endless card where a fresh profile's card says "Not played yet".
  await runCase('best result survives a reload', async () => {
    const page = await open(LANDSCAPE);
    await homeShown(page);
    await sleep(1500);  // the home screen's fade-in is over
    const coral = [0xe7, 0x6f, 0x51, 60];
    const fresh = await look(page, PLATE, coral);
    const still = await look(page, PLATE, coral);
    const read = () => page.evaluate(() => {
      try { return new TextDecoder().decode(Module.FS.readFile('/data/store.txt')); } catch (e) { return ''; }
    });
    const best = text => { const m = /^BestDistance\s*=\s*(\d+)/m.exec(text); return m ? Number(m[1]) : 0; };
    if (best(await read())) throw new Error('a fresh profile already has a best distance');

    await page.goto(base + '?scene=Game1', { waitUntil: 'load' });
    await tapStart(page);
    const setHidden = hidden => page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // Hops towards the screen's left (the run's way) until one counts; hiding the tab writes it.
    let stored = 0;
    for (let round = 0; round < 6 && !stored; round++) {
      for (let i = 0; i < 3; i++) { await swipe(page, LANDSCAPE.width / 2, LANDSCAPE.height / 2, -1, 0); await sleep(450); }
      await setHidden(true);
      await sleep(400);
      stored = best(await read());
      await setHidden(false);
    }
    if (!stored) throw new Error('no best distance stored after the hops');
    await until('the copy to IndexedDB', () => page.evaluate(() => !Module.grelSyncing()), 10);

    await page.goto(base, { waitUntil: 'load' });
    await homeShown(page);
    await sleep(1500);
    const again = best(await read());
    if (again !== stored) throw new Error(`best distance ${again} after the reload, ${stored} before it`);
    const shown = await look(page, PLATE, coral);
    if (shown.width !== fresh.width || shown.height !== fresh.height) throw new Error('the Endless card moved');
    // The share of the plate's pixels that changed by more than a faint shade: its text did.
    const changedShare = (a, b) => a.filter((v, i) => Math.abs(v - b[i]) > 40).length / a.length;
    const noise = changedShare(fresh.grid, still.grid), changed = changedShare(fresh.grid, shown.grid);
    const what = `the card's plate changed in ${(100 * changed).toFixed(1)}% of its pixels, ${(100 * noise).toFixed(1)}% by itself`;
    console.log(`     best ${stored} tiles; ${what}`);
    if (!(changed > 0.005 && changed > 4 * noise)) throw new Error(what);
    if (page.errors.length) throw new Error('console errors: ' + page.errors.join(' | '));
    await page.context_.close();
  });

  // A second visit with the network cut is served by the service worker.
  await runCase('offline reload', async () => {
    const page = await open(DESKTOP);
    await homeShown(page);
    await until('the service worker', () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.ready;
      return !!r.active;
    }), 20);
    // The network cut twice over: the page offline, and the server itself gone (the page's
    // offline mode alone does not reach the service worker's own fetches).
    await page.setOfflineMode(true);
    server.closeAllConnections();
    await new Promise(r => server.close(r));
    try {
      await page.reload({ waitUntil: 'load' });
      await homeShown(page);
      const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
      if (!controlled) throw new Error('the page was not served by the service worker');
    } finally {
      await new Promise(r => server.listen(port, '127.0.0.1', r));
      await page.context_.close();
    }
  });

  // SHARE in the race's menu hands the text to navigator.share (recorded by the page).
  await runCase('share', async () => {
    const page = await open(LANDSCAPE, '?scene=Menu', () => {
      window.__shared = [];
      Object.defineProperty(navigator, 'share', { value: d => { window.__shared.push(d); return Promise.resolve(); } });
    });
    const button = await until('the SHARE button', async () => {
      const f = await look(page, FIND, [0x8a, 0x52, 0xcf, 50]);
      return f.share > 0.003 ? f : null;
    }, 30);
    await tap(page, button.x, button.y);
    const shared = await until('navigator.share', () => page.evaluate(() => window.__shared.length ? window.__shared : null), 10);
    if (!/Install this amazing Game/.test(shared[0].title + ' ' + shared[0].text))
      throw new Error('shared ' + JSON.stringify(shared));
    await page.context_.close();
  });

  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
