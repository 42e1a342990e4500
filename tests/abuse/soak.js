// Opens, loads and closes windows with requests in flight. Wrappers, descriptors and processes have
// to return to where they were, and memory has to level off.
'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const { setTimeout: delay } = require('timers/promises');
const { defineTask } = require('../e2e/support/harness');
const { serve } = require('../e2e/support/pages');
const { processTree, pssMegabytes } = require('../e2e/support/processes');

const STAGES = 5;
const AT_ONCE = 5;

// Not counting the engine's databases in `dataFolder`, whose files come and go as they compact.
function countDescriptors(dataFolder) {
  const links = fs.readdirSync('/proc/self/fd').map((fd) => `/proc/self/fd/${fd}`);
  return links.filter((link) => fs.existsSync(link) && !fs.readlinkSync(link).startsWith(dataFolder)).length;
}

const soak = defineTask(async ({ app, BrowserWindow, session, webContents }, count) => {
  const origin = await serve({
    '/': `<iframe src="/frame"></iframe><script>fetch('/never'); fetch('/held')</script>`,
    '/frame': 'frame',
    '/never': () => {},
  });
  session.fromPartition('').webRequest.onBeforeRequest(({ url }, answer) => {
    if (!url.endsWith('/held')) answer({});
  });

  const wrappers = [];
  async function visit() {
    const window = new BrowserWindow({ width: 400, height: 300 });
    wrappers.push(new WeakRef(window), new WeakRef(window.webContents));
    window.loadURL(origin);
    await once(window.webContents, 'dom-ready');
    const closed = once(window, 'closed');
    window.close();
    await closed;
  }

  async function runStage() {
    for (let done = 0; done < count / STAGES; done += AT_ONCE) {
      await Promise.all(Array.from({ length: AT_ONCE }, visit));
    }
    // Renderers and idle connections take a while to go, and say nothing when they do.
    for (let i = 0; i < 8; i++) await delay(1000).then(() => app.sendMemoryPressureAlert());
    const processes = processTree(process.pid);
    return {
      wrappers: wrappers.filter((wrapper) => wrapper.deref()).length,
      pages: webContents.getAllWebContents().length,
      descriptors: countDescriptors(app.getPath('userData')),
      threads: fs.readdirSync('/proc/self/task').length,
      processes: processes.length,
      megabytes: Math.round(pssMegabytes(processes)),
    };
  }

  const stages = [];
  while (stages.length < STAGES) stages.push(await runStage());
  return stages;
});

async function main([count = 500]) {
  const stages = await soak.run({ input: Number(count), timeLimit: 1_800_000 });
  console.table(stages);
  const [first, middle, last] = [stages[0], stages[STAGES >> 1], stages.at(-1)];
  assert.deepEqual([last.wrappers, last.pages], [0, 0]);
  assert.ok(last.processes <= first.processes, 'Processes were left behind');
  assert.ok(last.descriptors <= first.descriptors, 'Descriptors were left behind');
  // A sanitizer keeps what was freed.
  if (!process.env.ASAN_OPTIONS) assert.ok(last.megabytes <= middle.megabytes * 1.05, 'Memory grows');
}

if (require.main === module) main(process.argv.slice(2));
