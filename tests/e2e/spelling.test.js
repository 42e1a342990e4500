'use strict';

const assert = require('assert');
const crypto = require('crypto');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { openWindow } = require('./support/windows');
const { click, screenshot, until } = require('./support/x11');

// A page with a word for every test and one that no dictionary has, to show that checking has run.
const GREEN = '#00ff00';
const PAGE = `<body style="margin:0;background:${GREEN}">
  <div contenteditable spellcheck="true" style="font:40px sans-serif;padding:20px">
  <span id="word">wrodg</span> <span id="control">qzxvkj</span></div>`;

// A window with the page, once it shows on the screen where it says it is.
async function openPage(options) {
  const window = await openWindow({ width: 500, height: 200, ...options }, PAGE);
  await until(async () => {
    const { x, y } = window.getContentBounds();
    return (await screenshot())(x + 5, y + 5) === GREEN;
  });
  return window;
}

// Right-clicks a word of the page, selected, and answers what the context menu was asked for.
async function menuOn(window, id) {
  const { x, y } = window.getContentBounds();
  const box = await evaluate(
    window.webContents,
    `(() => {
      const element = document.getElementById('${id}');
      getSelection().selectAllChildren(element);
      const { left, top, width, height } = element.getBoundingClientRect();
      return { x: left + width / 2, y: top + height / 2 };
    })()`,
  );
  const asked = once(window.webContents, 'context-menu');
  await click(Math.round(x + box.x), Math.round(y + box.y), 3);
  return (await asked)[1];
}

// Once the checker has marked the control word, what a menu on the word says.
async function checkedWord(window) {
  await evaluate(window.webContents, `document.querySelector('[contenteditable]').focus(), 1`);
  await until(async () => (await menuOn(window, 'control')).misspelledWord === 'qzxvkj');
  const { misspelledWord, dictionarySuggestions, properties } = await menuOn(window, 'word');
  return { misspelledWord, suggested: dictionarySuggestions.includes('wrong'), properties };
}

// A word added while a page is open is right there, once the checker has taken it.
async function addWhileOpen(window, spellChecker) {
  spellChecker.addWord('wrodg');
  await until(async () => (await menuOn(window, 'word')).misspelledWord === '');
  return (await menuOn(window, 'word')).properties;
}

const session = defineTask(async ({ session }, phase) => {
  const window = await openPage({});
  const before = await checkedWord(window);
  if (phase === 'restart') return { before };
  return { before, after: await addWhileOpen(window, session.fromPartition('').spellChecker) };
});

function findFiles(folder, name) {
  return fs
    .readdirSync(folder, { recursive: true })
    .filter((file) => path.basename(file) === name)
    .map((file) => path.join(folder, file));
}

test('a word added to the dictionary is right at once and after a restart', async () => {
  const home = scratch();
  const misspelled = { misspelledWord: 'wrodg', suggested: true, properties: {} };
  const known = {
    misspelledWord: '',
    suggested: false,
    properties: { customDictionaryWord: 'wrodg' },
  };
  assert.deepStrictEqual(await session.run({ home, input: 'add' }), {
    before: misspelled,
    after: { customDictionaryWord: 'wrodg' },
  });

  const [file, ...others] = findFiles(home, 'Custom Dictionary.txt');
  assert.equal(others.length, 0);
  const [words, checksum] = fs.readFileSync(file, 'utf8').split(/(?<=\n)(?=checksum_v1 = )/);
  assert.equal(words, 'wrodg\n');
  assert.equal(checksum, `checksum_v1 = ${crypto.createHash('md5').update(words).digest('hex')}`);

  // What a process that has ended left half converted goes at the next start.
  const { pid } = require('child_process').spawnSync('true');
  const left = path.join(path.dirname(file), 'Dictionaries', `en-US-${pid}-0.bdic`);
  fs.writeFileSync(left, 'cut short');
  assert.deepStrictEqual(await session.run({ home, input: 'restart' }), { before: known });
  assert.ok(!fs.existsSync(left));
});

appTest('adds and removes words in memory, and writes no file', async ({ session }) => {
  const memory = session.fromPartition('in-memory');
  const { spellChecker } = memory;
  assert.strictEqual(memory.spellChecker, spellChecker);
  for (const method of ['addWord', 'removeWord']) {
    for (const [args, message] of [
      [[], 'Wrong number of arguments'],
      [['a', 'b'], 'Wrong number of arguments'],
      [[5], 'word is a required field'],
      [[null], 'word is a required field'],
    ])
      assert.throws(() => spellChecker[method](...args), { name: 'Error', message }, method);
  }
  assert.equal(spellChecker.removeWord('absent'), undefined);

  const window = await openPage({ webPreferences: { partition: 'in-memory' } });
  assert.equal((await checkedWord(window)).misspelledWord, 'wrodg');
  await addWhileOpen(window, spellChecker);
  assert.equal(spellChecker.addWord('wrodg'), undefined);
  assert.equal((await checkedWord(window)).misspelledWord, '');
  // The engine never read this session's words, so a removal counts at once.
  spellChecker.removeWord('wrodg');
  await until(async () => (await menuOn(window, 'word')).misspelledWord === 'wrodg');
  const home = require('os').homedir();
  assert.deepEqual(findFiles(home, 'Custom Dictionary.txt'), []);
});
