// Each workload measures one round and answers its rows: [name, unit, runtime, floor, limit], where
// the limit is { ratio } or { difference }, and null for a row that only explains another.
'use strict';

const { execFileSync } = require('child_process');
const { on, once } = require('events');
const path = require('path');
const { setTimeout: delay } = require('timers/promises');
const { outFolder, scratch, startRuntime, writeFiles } = require('../tests/e2e/support/harness');
const { cpuSeconds, pssMegabytes, processTree, threadCpuSeconds } = require('../tests/e2e/support/processes');

// Both sides' V8 give memory back, and have done so, within this time of falling idle.
const SETTLE_MS = 10_000;

// Of the values that a round has; null when none has one.
function quantile(values, fraction) {
  const known = values.filter((value) => value !== null && value !== undefined).sort((a, b) => a - b);
  return known.length ? known[Math.round((known.length - 1) * fraction)] : null;
}
const median = (values) => quantile(values, 0.5);

// Both sides mark the steps of their start on standard error.
const traced = { env: { HALVEK_STARTUP_TRACE: '1' } };
// In a home folder of their own, unless one is given.
const floorIn = (home) => (...args) =>
  startRuntime(args, { executable: path.join(outFolder, '../bench/floor'), home, ...traced });
const pagesIn = (home) => (...args) =>
  startRuntime([`--source-root=${__dirname}/apps/pages`, ...args], { home, ...traced });
const floor = floorIn();
const app = (name, ...args) => startRuntime([`--source-root=${__dirname}/apps/${name}`, ...args], traced);
const pages = pagesIn();

// Runs `measure` on the started program, and ends it.
async function using(starting, measure) {
  const child = await starting;
  const ended = child.finished.then(({ stderr }) => Promise.reject(new Error(`Ended: ${stderr}`)));
  try {
    return await Promise.race([measure(child), ended]);
  } finally {
    child.kill('SIGKILL');
    await child.finished;
  }
}

const firstPrinted = async (child) => JSON.parse((await once(child.stdout, 'data'))[0]);
const firstReport = async (server) => (await once(server, 'report'))[0];

async function onBothSides(measure) {
  return [await measure(pages), await measure(floor)];
}

function withPages(server, start, count, measure) {
  return using(start(...Array(count).fill(`${server.origin}/page`)), async (child) => {
    const reports = [];
    for await (const [report] of on(server, 'report')) if (reports.push(report) === count) break;
    return measure(child, reports);
  });
}

// The steps of start-up, with what names them: those that both sides mark, those that only the
// runtime has, and those that the page tells.
const STARTUP_STEPS = [
  ['main', 'to main()'],
  ['toolkit', 'to the toolkit'],
  ['engine', 'to the engine'],
  ['node', 'to Node'],
  ['target', 'to the first target'],
  ['navigation', 'to the navigation'],
  ['response', 'to the document'],
];

function modulesFixture() {
  const files = { 'index.js': '' };
  for (let i = 0; i < 100; i++) {
    const parts = ['a', 'b', 'c', 'd'];
    files['index.js'] += `require('package${i}');\n`;
    files[`node_modules/package${i}/package.json`] = '{ "main": "lib/main.js" }';
    files[`node_modules/package${i}/lib/main.js`] = parts.map((p) => `require('./${p}');`).join('');
    for (const p of parts) files[`node_modules/package${i}/lib/${p}.js`] = `exports.${p} = ${i};`;
  }
  const folder = writeFiles(files);
  execFileSync(process.execPath, [path.join(__dirname, '../tools/pack'), folder, `${folder}.asar`]);
  return folder;
}

function startOnce(server, start) {
  const [began, since] = [performance.now(), Date.now()];
  return withPages(server, start, 1, (child, [report]) => {
    const steps = { ...report };
    for (const [, step, at] of child.output.stderr.matchAll(/^startup ([\w-]+) ([\d.]+)$/gm)) steps[step] = Number(at);
    for (const step in steps) steps[step] -= since;
    return { onload: performance.now() - began, steps };
  });
}

// Each side starts again in the folders that its previous start left, as on every start but a
// user's first, which has a row of its own.
let homes;

const workloads = {
  async start(server) {
    if (!homes) {
      homes = [scratch(), scratch()];
      await startOnce(server, pagesIn(homes[0]));
      await startOnce(server, floorIn(homes[1]));
    }
    const runtime = await startOnce(server, pagesIn(homes[0]));
    const bare = await startOnce(server, floorIn(homes[1]));
    const [first, firstBare] = await onBothSides((start) => startOnce(server, start));
    return [
      ['start to onload', 'ms', runtime.onload, bare.onload, { ratio: 1.25 }],
      ...STARTUP_STEPS.map(([step, name]) => [`  ${name}`, 'ms', runtime.steps[step] ?? null, bare.steps[step] ?? null, { ratio: null }]),
      ['  the first start', 'ms', first.onload, firstBare.onload, { ratio: null }],
    ];
  },

  async memory(server) {
    const memoryWith = (count) =>
      onBothSides((start) =>
        withPages(server, start, count, async ({ pid }) => {
          await delay(SETTLE_MS);
          return pssMegabytes(processTree(pid));
        }),
      );
    return [
      ['memory, 1 page', 'MB', ...(await memoryWith(1)), { ratio: 1.12 }],
      ['memory, 20 pages', 'MB', ...(await memoryWith(20)), { ratio: 1.1 }],
    ];
  },

  async scripts(server) {
    // With the CPU time per load of the two threads of the browser's process that each request
    // passes: the engine's network thread, which limits both sides, and the UI thread.
    const load = (start, ...args) =>
      using(start(...args, `${server.origin}/scripts`), async ({ pid }) => {
        const timings = await firstReport(server);
        const perLoad = (chosen) => (1000 * threadCpuSeconds(pid, chosen)) / timings.length;
        return {
          onload: median(timings),
          network: perLoad((tid, name) => name === 'NetworkService'),
          ui: perLoad((tid) => tid === pid),
        };
      });
    const [plain, bare] = await onBothSides(load);
    const listening = await load(pages, '--listen');
    return [
      ['200 scripts', 'ms', plain.onload, bare.onload, { ratio: 1.08 }],
      ['  network thread CPU per load', 'ms', plain.network, bare.network, { ratio: null }],
      ['  UI thread CPU per load', 'ms', plain.ui, bare.ui, { ratio: null }],
      ['200 scripts, onBeforeRequest', 'ms', listening.onload, bare.onload, { ratio: 1.25 }],
      ['  network thread CPU per load', 'ms', listening.network, bare.network, { ratio: null }],
      ['  UI thread CPU per load', 'ms', listening.ui, bare.ui, { ratio: null }],
    ];
  },

  async messages(server) {
    const ours = await using(app('messages'), firstPrinted);
    const raw = await using(floor('--echo', `${server.origin}/floor.html`), () => firstReport(server));
    const isolated = await using(floor('--echo', '--isolated-world', `${server.origin}/floor.html`), () =>
      firstReport(server),
    );
    return [
      ['message round trip', 'ms', ours.small, raw.small, { ratio: 1.3 }],
      ['  floor in an isolated world', 'ms', ours.small, isolated.small, { ratio: null }],
      ['1 MB round trip', 'ms', ours.large, raw.large, { ratio: 1.2 }],
      ['synchronous round trip', 'ms', ours.sync, ours.small, { ratio: 3 }],
      ['the same, to a bare blocking XHR', 'ms', ours.sync, raw.sync, { ratio: null }],
    ];
  },

  async modules() {
    const folder = modulesFixture();
    const load = async (root) => Number((await (await app('modules', root)).finished).stdout);
    return [['500 modules, archive', 'ms', await load(`${folder}.asar`), await load(folder), { ratio: 1 }]];
  },

  async idle(server) {
    const SECONDS = 5;
    const figures = await onBothSides((start) =>
      withPages(server, start, 1, async ({ pid }) => {
        await delay(SETTLE_MS);
        const before = cpuSeconds(processTree(pid));
        await delay(SECONDS * 1000);
        return (100 * (cpuSeconds(processTree(pid)) - before)) / SECONDS;
      }),
    );
    return [['idle CPU', '%', ...figures, { difference: 0.5 }]];
  },

  async extensions(server) {
    const folder = path.join(__dirname, 'apps/extension');
    const withExtension = (...args) => pages(`--extension=${folder}`, ...args);
    const began = performance.now();
    const unmatched = await withPages(server, withExtension, 1, () => performance.now() - began);
    const plainStart = performance.now();
    const plain = await withPages(server, pages, 1, () => performance.now() - plainStart);
    const trip = await using(withExtension(`${server.origin}/roundtrip`), () => firstReport(server));
    const raw = await using(floor('--echo', `${server.origin}/floor.html`), () => firstReport(server));
    return [
      ['start to onload, an extension', 'ms', unmatched, plain, { ratio: 1.25 }],
      ['content script round trip', 'ms', trip, raw.small, { ratio: 8 }],
    ];
  },

  async scaling(server) {
    const { windows, requests } = await using(app('scaling', server.origin), firstPrinted);
    return [
      ['the 50th window, against the first', 'ms', windows.many, windows.few, { ratio: 1.1 }],
      ['a request, among 500 and alone', 'ms', requests.many, requests.few, { ratio: 1.25 }],
    ];
  },
};

module.exports = { median, quantile, workloads };
