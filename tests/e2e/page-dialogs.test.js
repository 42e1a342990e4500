'use strict';

const assert = require('assert');
const { once } = require('events');
const path = require('path');
const { setTimeout: sleep } = require('timers/promises');
const { appTest, defineTask, test, writeFiles } = require('./support/harness');
const { acceptDialog, focusWindow } = require('./support/desktop');
const { command, evaluate, load, serve } = require('./support/pages');

const GUARDED = '<script>onbeforeunload = (event) => (event.returnValue = "stay")</script>';

async function openPage(html = '') {
  const origin = await serve({ '/': html, '/next': 'next', '/asks': '<script>alert()</script>' });
  const page = require('lumeth').webContents.create({});
  await load(page, `${origin}/`);
  return { page, origin };
}

async function nextDialog(name) {
  const [page, record, title, message, text, offer, unload, reload, answer] = await once(process, name);
  return { page, record, title, message, text, offer, unload, reload, answer };
}

appTest('a prompt waits for its answer, and nothing else does', async () => {
  const { page } = await openPage();
  const result = evaluate(page, 'prompt("Name?", "Ada")');
  const { answer, page: asking, ...dialog } = await nextDialog('window-prompt');
  assert.equal(asking, page);
  assert.deepEqual(dialog, {
    record: { suppressJavascriptMessages: false, dialogCount: 0, suppressedDialogCount: 0 },
    title: '127.0.0.1 says:',
    message: 'Name?',
    text: 'Ada',
    offer: false,
    unload: false,
    reload: false,
  });

  await sleep(1);
  const other = (await openPage()).page;
  const otherResult = evaluate(other, 'confirm()');
  (await nextDialog('window-confirm')).answer(true, '', false);
  assert.equal(await otherResult, true);

  assert.throws(() => answer('yes', '', false), TypeError);
  answer(true, 'Grace', false);
  assert.equal(await result, 'Grace');

  const second = evaluate(page, 'prompt()');
  const next = await nextDialog('window-prompt');
  answer(true, 'meant for the first', true);
  next.answer(false, 'cancelled', false);
  assert.deepEqual([next.offer, next.record.dialogCount, await second], [true, 1, null]);
});

// A privileged page waits for its synchronous messages' answers in prompts of this form.
appTest('a prompt that looks like a wait for an answer is still a prompt', async () => {
  const { openPrivileged } = require('./support/privileged');
  const privileged = await openPrivileged();
  const token = await privileged.run(() => crypto.randomUUID());

  const asks = [
    [(await openPage()).page, `prompt("halvek-reply:${token}")`],
    [privileged.contents, 'prompt("Name?")'],
  ];
  for (const [page, expression] of asks) {
    const result = evaluate(page, expression);
    const { message, answer } = await nextDialog('window-prompt');
    assert.equal(`prompt("${message}")`, expression);
    answer(true, 'typed', false);
    assert.equal(await result, 'typed');
  }
});

appTest('the title tells when an embedded page asks', async () => {
  const { page, origin } = await openPage();
  const frame = `<iframe src="${origin.replace('127.0.0.1', 'localhost')}/asks"></iframe>`;
  evaluate(page, `document.body.innerHTML = '${frame}'`);
  assert.equal((await nextDialog('window-alert')).title, 'An embedded page at localhost says:');
});

const dismisses = defineTask(async () => {
  const { page, origin } = await openPage(GUARDED);
  assert.deepEqual(await evaluate(page, '[alert(), confirm(), prompt()]'), [null, false, null]);

  process.on('window-confirm', () => {
    throw new Error('broken listener');
  });
  assert.equal(await evaluate(page, 'confirm()'), false);
  await load(page, `${origin}/next`);
  assert.equal(page.getURL(), `${origin}/next`);
});

test('a dialog without a working listener is dismissed', async () => {
  const { code, stderr } = await (await dismisses.start()).finished;
  assert.equal(code, 0, stderr);
  assert.match(stderr, /Uncaught exception: Error: broken listener/);
});

appTest('a page that was silenced asks no more', async () => {
  const { page, origin } = await openPage(GUARDED);
  let asked = 0;
  process.on('window-confirm', (...all) => all.at(-1)(true, '', ++asked === 2));
  assert.deepEqual(await evaluate(page, '[confirm(), confirm(), confirm()]'), [true, true, false]);
  await load(page, `${origin}/next`);
  assert.deepEqual([page.getURL(), asked], [`${origin}/next`, 2]);
});

appTest('a page that asks before unloading stays or leaves as told', async () => {
  const { page, origin } = await openPage(GUARDED);
  await evaluate(page, 'window.unchanged = true');
  const attempts = [
    [() => page.reload(), true],
    [() => evaluate(page, 'location.reload()'), true],
    [() => evaluate(page, 'location = "/next"'), false],
    [() => page.loadURL(`${origin}/next`), false],
  ];
  for (const [attempt, isReload] of attempts) {
    attempt();
    const { unload, reload, answer } = await nextDialog('window-confirm');
    assert.deepEqual([unload, reload], [true, isReload], String(attempt));
    answer(false, '', false);
    assert.equal(await evaluate(page, 'window.unchanged'), true);
  }

  page.loadURL(`${origin}/next`);
  (await nextDialog('window-confirm')).answer(true, '', false);
  await once(page, 'did-finish-load');
  assert.equal(page.getURL(), `${origin}/next`);
});

appTest('a dialog can end without its answer, which then comes to nothing', async () => {
  const { page, origin } = await openPage();
  await command(page, 'Page.enable');
  const result = evaluate(page, 'prompt()');
  const handled = await nextDialog('window-prompt');
  command(page, 'Page.handleJavaScriptDialog', { accept: true, promptText: 'debugger' });
  assert.deepEqual(await once(process, 'handle-javascript-dialog'), [page, true, 'debugger']);
  handled.answer(true, 'late', false);
  assert.equal(await result, 'debugger');

  for (const next of [origin, origin.replace('127.0.0.1', 'localhost')]) {
    evaluate(page, 'alert()').catch(() => {});
    const cancelled = await nextDialog('window-alert');
    await Promise.all([once(process, 'cancel-all-javascript-dialogs'), load(page, `${next}/next`)]);
    cancelled.answer(true, '', false);
    assert.equal(await evaluate(page, 'location.href'), `${next}/next`);
  }

  evaluate(page, 'alert()').catch(() => {});
  const orphaned = await nextDialog('window-alert');
  page.forceClose();
  orphaned.answer(true, '', true);
  await openPage();
  orphaned.answer(true, '', true);
});

appTest('a file input receives the chosen files', async () => {
  const { page } = await openPage(`
    <input type=file id=one accept=".txt,,image/*"><input type=file id=many multiple>
    <input type=file id=folder webkitdirectory>`);
  const root = writeFiles({ 'a.txt': 'A', 'b.txt': 'B', 'dir/c.txt': 'C', 'dir/d.txt': 'D' });
  const choose = (id) =>
    evaluate(page, `new Promise((resolve) => {
      const describe = async (file) => file.webkitRelativePath + (await file.text());
      ${id}.onchange = () => resolve(Promise.all(Array.from(${id}.files, describe)));
      ${id}.click();
    })`);
  // All but the first start in the folder of the choice before.
  const cases = [
    ['one', 'Open', path.join(root, 'a.txt'), ['A']],
    ['many', 'Open', '"a.txt" "b.txt"', ['A', 'B']],
    ['folder', 'Find Directory', 'dir', ['dir/c.txtC', 'dir/d.txtD']],
  ];
  for (const [id, title, text, expected] of cases) {
    const contents = choose(id);
    await acceptDialog(title, text);
    assert.deepEqual((await contents).sort(), expected);
  }

  await evaluate(page, 'one.click()');
  await focusWindow('Open');
  page.forceClose();
  await acceptDialog('Open', 'b.txt');
  await openPage();
});
