// Measures the web build against its budgets (README, The game in a browser) and prints them:
//   the download: the program's .wasm and .js and the packed data, gzip-compressed, at most 8 MB;
//   opening the page to the home screen in headless Chromium, at most 3 s;
//   CPU per frame on one scene, size and software GL, the web build within 2x of the native one,
//   both measured here in one run.
//   node tests/web/budgets.js [build-web] [native program, default build/grel-arcade]
// A measurement, not a test: it exits 1 when a budget is missed, so a script can tell.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const http = require('http');
const { spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const native = path.resolve(process.argv[3] || 'build/grel-arcade');
const SCENE = 'Home', FRAMES = 300, WIDTH = 640, HEIGHT = 360, OPENS = 5;
const results = [];
// The browser's own share of a frame: a page of the same size and context that only clears it
// each frame, counting its frames as the game's page does.
const CLEAR_ONLY = `<!doctype html><body style="margin:0"><canvas id="canvas" width="${WIDTH}" height="${HEIGHT}"
  style="display:block;width:100vw;height:100vh"></canvas><script>
  const gl = document.getElementById('canvas').getContext('webgl2', { alpha: false, antialias: false, depth: true });
  window.Module = { grelFrameCount: 0, grelBusyMs: 0 };
  (function frame() {
    gl.clearColor(Module.grelFrameCount % 2, 0.3, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    Module.grelFrameCount++; requestAnimationFrame(frame);
  })();</script>`;
function report(name, value, limit, unit) {
  results.push(value <= limit);
  console.log(`${value <= limit ? 'within' : 'OVER  '} ${name}: ${value.toFixed(2)} ${unit} (budget ${limit} ${unit})`);
}

function download() {
  let total = 0;
  for (const f of ['grel-arcade.wasm', 'grel-arcade.js', 'grel-arcade.data'])
    total += zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length;
  report('download, compressed', total / 1e6, 8, 'MB');
}

// The native program's CPU time per frame (all its threads, software GL's included), from two
// runs of different lengths so that start-up drops out.
function nativeFrame(extraEnv = {}) {
  const childCpu = () => {
    const stat = fs.readFileSync('/proc/self/stat', 'utf8').split(') ')[1].split(' ');
    return (Number(stat[13]) + Number(stat[14])) / 100;  // cutime + cstime in USER_HZ ticks
  };
  let renderer = 'an unknown GL';
  const run = frames => {
    const before = childCpu();
    const r = spawnSync(native, ['--scene', SCENE, '--frames', String(frames), '--frame-time', '0.016666',
      '--screen', `${WIDTH}x${HEIGHT}`, '--data-dir', fs.mkdtempSync('/tmp/grel-budget-'), '--log-level', 'info'],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', LIBGL_ALWAYS_SOFTWARE: '1', ...extraEnv },
        encoding: 'utf8', maxBuffer: 64 << 20 });
    if (r.status !== 0) throw new Error(`${native} failed: ${r.stderr || r.error}`);
    const m = /Display: (.*)/.exec(r.stdout + r.stderr);
    if (m) renderer = m[1];
    return childCpu() - before;
  };
  const short = run(30), long = run(30 + FRAMES);
  return { ms: (long - short) / FRAMES * 1000, renderer };
}

async function main() {
  download();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name === '/clear-only.html') { res.writeHead(200, { 'Content-Type': 'text/html' }); res.end(CLEAR_ONLY); return; }
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    const types = { '.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html' };
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });

  // Opening to the home screen, as a first visit does (a fresh profile each time): from the page's
  // start (its navigation) until the home scene is the one shown, after the splash, by the page's
  // own clock; the median of several. Where the time went: the files' arrival, the program's
  // start (its first scene, the splash) and the splash.
  const opens = [];
  for (let i = 0; i < OPENS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 450 });
    await page.goto(base, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.grelScene === 'Home', { timeout: 30000, polling: 20 });
    opens.push(await page.evaluate(() => {
      const got = name => performance.getEntriesByType('resource').filter(e => e.name.endsWith(name))
        .reduce((t, e) => Math.max(t, e.responseEnd), 0);
      const at = name => (Module.grelScenes.find(s => s.name === name) || { at: NaN }).at;
      return { files: Math.max(got('.wasm'), got('.data'), got('.js')), splash: at('Splash'), home: at('Home') };
    }));
    await context.close();
  }
  const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const ms = key => opens.map(o => (o[key] / 1000).toFixed(2)).join(' ');
  console.log(`       files in: ${ms('files')} s; splash from: ${ms('splash')} s; home from: ${ms('home')} s`);
  report(`page open to the home screen, median of ${OPENS}`, median(opens.map(o => o.home)) / 1000, 3, 's');

  await browser.close();

  // CPU per frame on the same scene and size, side by side: the native program before and after
  // the browser (their mean, as the machine's load drifts), the browser in four set-ups. The one
  // that counts draws with the native program's own software GL, Mesa's llvmpipe (through ANGLE's
  // GL back end), both with llvmpipe's own thread count; the others are for comparison:
  // SwiftShader, the browser tests' software GL; llvmpipe with the browser's compositing done on
  // the CPU; and llvmpipe drawing with one thread on both sides (LP_NUM_THREADS=1).
  const nativeBefore = nativeFrame();
  const llvmpipe = ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'];
  const setups = [
    { name: 'llvmpipe', args: llvmpipe },
    { name: 'SwiftShader', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] },
    { name: 'llvmpipe, CPU compositing', args: [...llvmpipe, '--disable-gpu-compositing'] },
    { name: 'llvmpipe, one thread', args: llvmpipe, env: { LP_NUM_THREADS: '1' } },
    { name: 'llvmpipe, a page that only clears its canvas', args: llvmpipe, page: 'clear-only.html' },
  ];
  for (const setup of setups) Object.assign(setup, await webFrame(base, setup.args, setup.env, setup.page));
  const nativeMs = (nativeBefore.ms + nativeFrame().ms) / 2;
  const oneThread = { LP_NUM_THREADS: '1' }, nativeOne = (nativeFrame(oneThread).ms + nativeFrame(oneThread).ms) / 2;
  server.close();
  console.log(`       native: ${nativeMs.toFixed(2)} ms per frame on ${nativeBefore.renderer}`);
  for (const setup of setups)
    console.log(`       web, ${setup.name}: ${setup.ms.toFixed(2)} ms per frame (${setup.gpu.toFixed(2)} in the GPU process` +
                `${setup.page ? '' : '; the frame call alone ' + setup.inFrame.toFixed(2)}) on ${setup.renderer}`);
  console.log(`       native, one llvmpipe thread: ${nativeOne.toFixed(2)} ms per frame; web / native ${(setups[3].ms / nativeOne).toFixed(2)} x`);
  report(`web CPU per frame / native (${SCENE}, ${WIDTH}x${HEIGHT}, llvmpipe both)`, setups[0].ms / nativeMs, 2, 'x');
  process.exit(results.every(Boolean) ? 0 : 1);
}

// The browser's CPU time per frame of the scene (every process of it: the page's, the GPU
// process's drawing and compositing, the browser's own), over a run of frames counted by the
// program itself (main.cpp), and the GL it drew with.
async function webFrame(base, browserArgs, extraEnv = {}, page = '?scene=' + SCENE) {
  const args = [...browserArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args, env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: '1', ...extraEnv } });
  const web = await browser.newPage();
  await web.setViewport({ width: WIDTH, height: HEIGHT });
  await web.goto(base + page, { waitUntil: 'load' });
  await web.waitForFunction(() => window.Module && Module.grelFrameCount > 30, { timeout: 60000 });
  const renderer = await web.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'an unknown GL';
  });
  const tree = () => {
    const all = fs.readdirSync('/proc').filter(d => /^\d+$/.test(d)).map(pid => {
      try {
        const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        const gpu = /--type=gpu-process/.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
        return { pid: Number(pid), ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / 100, gpu };
      } catch (e) { return null; }
    }).filter(Boolean);
    const inside = new Set([browser.process().pid]);
    for (let grew = true; grew;) { grew = false; for (const p of all) if (!inside.has(p.pid) && inside.has(p.ppid)) { inside.add(p.pid); grew = true; } }
    const mine = all.filter(p => inside.has(p.pid));
    return { all: mine.reduce((t, p) => t + p.cpu, 0), gpu: mine.filter(p => p.gpu).reduce((t, p) => t + p.cpu, 0) };
  };
  const count = () => web.evaluate(() => [Module.grelFrameCount, Module.grelBusyMs]);
  const [f0, b0] = await count(), c0 = tree();
  await web.waitForFunction(n => Module.grelFrameCount >= n, { timeout: 120000 }, f0 + FRAMES);
  const [f1, b1] = await count(), c1 = tree();
  await browser.close();
  const n = f1 - f0;
  return { ms: (c1.all - c0.all) / n * 1000, gpu: (c1.gpu - c0.gpu) / n * 1000, inFrame: (b1 - b0) / n, renderer };
}

main().catch(e => { console.error(e); process.exit(1); });
