'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { openWindow } = require('./support/windows');
const { until } = require('./support/x11');

// Calls `method` with a callback after `args`, and answers what the callback got.
const call = (method, ...args) =>
  new Promise((resolve) => method(...args, (...answer) => resolve(answer)));

// Records while a new page marks its timeline: some categories end only the renderers that start
// while they record. Answers where the trace went, whether it has the mark, and whether the page
// still runs scripts afterwards. The page stays open, as the engine takes 10 s to start recording
// just after a page's process has ended.
async function recordMark(contentTracing, categoryFilter, resultPath = null) {
  const started = call(contentTracing.startRecording, { categoryFilter, traceOptions: '' });
  await started;
  const window = await openWindow({ show: false });
  await evaluate(window.webContents, `performance.mark('halvek-mark'), 1`);
  const [file] = await call(contentTracing.stopRecording, resultPath);
  const marked = fs.readFileSync(file, 'utf8').includes('halvek-mark');
  const alive = (await evaluate(window.webContents, '1 + 1')) === 2;
  return { file, marked, alive };
}

appTest('records a page mark into a new file', async ({ contentTracing }) => {
  const [categories] = await call(contentTracing.getCategories);
  assert.ok(categories.includes('blink.user_timing') && categories.includes('base'));
  assert.deepEqual(categories, [...new Set(categories)].sort());

  const { file, marked, alive } = await recordMark(contentTracing, 'blink.user_timing');
  assert.ok(path.isAbsolute(file) && marked && alive);
  assert.ok(JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents.length > 0);
});

appTest('lets no filter end the process or a page', async ({ contentTracing }) => {
  for (const filter of ['*', '', 'disabled-by-default-*', 'b?se,cc', 'bas\\e,c\\c']) {
    const { marked, alive } = await recordMark(contentTracing, filter);
    assert.ok(alive, filter);
    if (['*', ''].includes(filter)) assert.ok(marked, filter);
  }
});

appTest('answers every call once, and refuses what it cannot read', async ({ contentTracing }) => {
  const conversion = (index) => ({
    name: 'TypeError',
    message: new RegExp(`^Error processing argument at index ${index}, conversion failure`),
  });
  const noop = () => {};
  for (const [method, args, index] of [
    ['startRecording', [{ categoryFilter: '*' }, noop], 0],
    ['startRecording', [{ categoryFilter: 5, traceOptions: '' }, noop], 0],
    ['startRecording', [() => {}, noop], 0],
    ['startRecording', [{ categoryFilter: '*', traceOptions: '' }, 'callback'], 1],
    ['stopRecording', [undefined, noop], 0],
    ['stopRecording', [7, noop], 0],
    ['getCategories', [null], 0],
  ])
    assert.throws(() => contentTracing[method](...args), conversion(index), `${method} ${index}`);
  assert.throws(() => contentTracing.getTraceBufferUsage(), {
    message: 'Insufficient number of arguments.',
  });

  // Nothing records: neither the refused starts above nor a stop.
  assert.deepEqual(await call(contentTracing.stopRecording, null), ['']);
  assert.equal(contentTracing.stopRecording('', noop), undefined);

  const options = { categoryFilter: '*', traceOptions: 'record-until-full' };
  let answers = 0;
  assert.equal(contentTracing.startRecording(options, () => answers++), true);
  assert.equal(contentTracing.startRecording(options, () => answers++), false);
  // The engine reports how full its buffer is every so often.
  const usage = await until(async () => {
    const answer = await call(contentTracing.getTraceBufferUsage);
    return answer[0] > 0 && answer;
  });
  assert.equal(usage.length, 2);
  assert.ok(usage.every((value) => typeof value === 'number'));

  const wanted = path.join(scratch(), 'trace.json');
  const [[first], [second]] = await Promise.all([
    call(contentTracing.stopRecording, wanted),
    call(contentTracing.stopRecording, ''),
  ]);
  assert.deepEqual([first, second, answers], [wanted, '', 1]);
  assert.ok(JSON.parse(fs.readFileSync(wanted, 'utf8')).traceEvents);
  // A folder that is not there takes no trace, and leaves the engine ready for the next one.
  await call(contentTracing.startRecording, options);
  const missing = path.join(scratch(), 'missing', 'trace.json');
  assert.deepEqual(await call(contentTracing.stopRecording, missing), ['']);

  const { file } = await recordMark(contentTracing, 'blink.user_timing', '');
  assert.equal(path.dirname(file), fs.realpathSync(require('os').tmpdir()));
});

const withoutTemporaryFolder = defineTask(async ({ contentTracing }) => {
  await call(contentTracing.startRecording, { categoryFilter: 'blink', traceOptions: '' });
  return call(contentTracing.stopRecording, null);
});

test('calls back with no path when it cannot make a temporary file', async () => {
  const { start } = withoutTemporaryFolder;
  const child = await start({ env: { TMPDIR: path.join(scratch(), 'missing') } });
  const { code, stdout, stderr } = await child.finished;
  assert.equal(code, 0, stderr);
  assert.match(stdout, /^returned {"value":\[""\]}$/m);
  assert.match(stderr, /Creating temporary file failed/);
});
