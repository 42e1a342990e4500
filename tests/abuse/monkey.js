// Calls the methods of every native module at random: with wrong, missing and destroyed arguments,
// on wrong receivers, and from inside listeners and callbacks. Whatever is thrown is fine. A signal
// is not, and neither is a hang.
'use strict';

const { execFileSync } = require('child_process');
const EventEmitter = require('events');
const fs = require('fs');
const path = require('path');
const { defineTask, scratch, writeFiles } = require('../e2e/support/harness');
const { serve } = require('../e2e/support/pages');

const LEFT_OUT = new Set([
  ...['quit', 'exit', 'relaunch'], // These end the process.
  ...['initAsarSupport', 'takeHeapSnapshot', 'constructor'],
]);
// Without a callback as their last argument these wait for a user; a page's print always does.
const BLOCKING = /^(show(MessageBox|OpenDialog|SaveDialog|ErrorBox)|print)$/;
const MOST_PAGES = 12;
// A privileged page that makes, moves, retargets and drops webviews and asks for their tab ids, by a
// seed in its fragment.
const GUEST_PAGE = `<!doctype html><body><script>
  let [seed, ...urls] = JSON.parse(decodeURIComponent(location.hash.slice(1)));
  const below = (limit) => ((seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0) / 2 ** 32) * limit | 0;
  const pick = (list) => list[below(list.length)];
  const id = () => String(below(40));
  setInterval(() => {
    const views = document.getElementsByTagName('webview');
    const view = views[below(views.length)];
    const change = views.length > 8 ? 0 : below(8);
    if (!view || change === 6) {
      const made = document.createElement('webview');
      made.src = pick(urls);
      if (below(3) === 0) made.setAttribute('guestinstance', pick([id(), 'x', '-1', '']));
      if (below(3) === 0) made.partition = pick(['', 'persist:a', 'b', 'persist:partition-c']);
      document.body.append(made);
    } else if (change === 0) view.remove();
    else if (change === 1) view.src = pick(urls);
    else if (change === 2) view.setAttribute('guestinstance', id());
    else if (change === 3) view.style.cssText = pick(['display:none', 'width:0', 'position:fixed;left:-99999px', 'width:50%;height:3000px']);
    else if (change === 4) document.body.prepend(view);
    else if (change === 7) chrome.tabViewInternal.getTabID(Number(pick([id(), '-1', '2147483647'])), () => {});
    else scrollTo(0, below(2000));
  }, 20);
</script>`;

class Random {
  constructor(seed) {
    this.state = seed;
  }

  below(limit) {
    this.state = (Math.imul(this.state, 1664525) + 1013904223) >>> 0;
    return Math.floor((this.state / 2 ** 32) * limit);
  }

  pick = (list) => list[this.below(list.length)];
  oneIn = (count) => this.below(count) === 0;
}

// The names of options, events and modes: every word that the runtime's sources quote.
function quotedWords(folder, words = new Set()) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) quotedWords(file, words);
    else for (const [, word] of fs.readFileSync(file, 'utf8').matchAll(/"([\w-]+)"/g)) words.add(word);
  }
  return words;
}

const isNative = (value) => typeof value === 'function' && `${value}`.includes('[native code]');

// [name, function] for the native methods and getters that `object` has or inherits.
function nativeMembers(object) {
  const members = [];
  for (let at = object; at && Object.getPrototypeOf(at); at = Object.getPrototypeOf(at)) {
    if (at === Function.prototype || at === EventEmitter.prototype) break;
    for (const [name, { value, get }] of Object.entries(Object.getOwnPropertyDescriptors(at))) {
      if (isNative(value ?? get) && !LEFT_OUT.has(name)) members.push([name, value ?? get]);
    }
  }
  return members;
}

class Monkey {
  objects = new Map(); // By the name of their class, so that no class crowds out another.
  accepted = new Map(); // For each function, the last arguments that it did not refuse.
  reached = new Set();
  calls = 0;
  depth = 0;

  constructor(seed, words, urls, log) {
    Object.assign(this, { random: new Random(seed), words, urls, log });
  }

  adopt(value, kind) {
    if (Array.isArray(value)) return value.slice(0, 5).forEach((element) => this.adopt(element));
    if (typeof value === 'function' && !kind) return this.adopt({ answer: value }, 'callback');
    if (typeof value !== 'object' || value === null) return;
    kind ??= isNative(value.constructor) && !(value.constructor.name in globalThis) && value.constructor.name;
    if (!kind) return;
    const known = this.objects.get(kind) ?? this.objects.set(kind, []).get(kind);
    if (!known.includes(value) && known.push(value) > 6) known.splice(this.random.below(6), 1);
  }

  object() {
    return this.random.pick(this.random.pick([...this.objects.values()]));
  }

  // An object that has, or lacks, whatever it is asked for.
  options(depth) {
    const keys = [...new Set(Array.from({ length: 6 }, () => this.random.pick(this.words)))];
    return new Proxy({}, {
      has: () => this.random.oneIn(2),
      ownKeys: () => keys,
      getOwnPropertyDescriptor: () => ({ enumerable: true, configurable: true }),
      get: (target, key) => {
        if (this.random.oneIn(100)) this.step();
        if (this.random.oneIn(200)) throw new Error('From a getter');
        return typeof key === 'string' ? this.value(depth + 1) : undefined;
      },
    });
  }

  value(depth = 0) {
    const { pick, oneIn } = this.random;
    const nested = depth < 2;
    return pick([
      () => pick([undefined, null, Symbol('s'), 1n, NaN, Infinity, 0.5, 2 ** 53, -(2 ** 31), 2 ** 31 - 1]),
      () => pick([0, 1, 2, -1, 5, 100, 300]),
      () => oneIn(2),
      () => pick(this.words),
      () => pick(['', '\0', 'a\r\nb', '\ud800', '../x', 'persist:a', 'Ctrl+A', '#123', 'x'.repeat(5000)]),
      // A pipe that nobody writes, and a device without end.
      () => pick([...this.urls, process.cwd(), path.resolve('file'), path.resolve('pipe'), '/dev/zero']),
      () => pick([Buffer.alloc(0), Buffer.alloc(64, 1), new Date(NaN), {}, []]),
      () => ({ x: 10, y: 10, width: pick([0, 4, 200]), height: pick([-1, 4, 200]) }),
      () => this.object(),
      () => this.object(),
      () => this.callback(),
      () => nested && this.options(depth),
      () => nested && this.options(depth),
      () => nested && Array.from({ length: this.random.below(3) }, () => this.value(depth + 1)),
    ])();
  }

  callback() {
    return (...args) => {
      this.react(args);
      if (this.random.oneIn(20)) throw new Error('From a callback');
      return this.value();
    };
  }

  // What a listener might do with its arguments.
  react(args, emitter) {
    args.forEach((argument) => this.adopt(argument));
    const answer = args.at(-1);
    if (isNative(answer) && this.random.oneIn(2)) this.call('answer', answer);
    if (emitter && this.random.oneIn(10)) this.step(emitter);
    if (this.random.oneIn(10)) this.step();
  }

  step(target = this.object()) {
    const members = nativeMembers(target);
    if (members.length === 0 || this.depth > 2) return;
    const [name, method] = this.random.pick(members);
    if (BLOCKING.test(name) || (/^(destroy|.*[cC]lose)$/.test(name) && this.random.oneIn(2))) return;
    this.call(name, method, this.random.oneIn(30) ? this.object() : target);
  }

  // Changes the argument that the method refuses until it takes them all.
  call(name, method, receiver) {
    const args = this.random.oneIn(10) ? [] : [...(this.accepted.get(method) ?? [])];
    args[this.random.below(args.length + 1)] = this.value();
    this.depth++;
    for (let tries = 0; tries < 12; tries++) {
      this.calls++;
      this.log(`${'  '.repeat(this.depth)}${receiver?.constructor?.name}.${name}`, args);
      try {
        this.adopt(/^[A-Z]/.test(name) ? new method(...args) : method.apply(receiver, args));
        this.accepted.set(method, args.slice(0, 12));
        this.reached.add(method);
        break;
      } catch (error) {
        const index = /at index (\d+)/.exec(error?.message)?.[1];
        if (!index && !/^Insufficient/.test(error?.message)) break;
        args[index ?? args.length] = this.value();
      }
    }
    this.depth--;
  }
}

function describe(value) {
  if (require('util').types.isProxy(value)) return 'options';
  if (typeof value === 'string') return JSON.stringify(value.slice(0, 60));
  return Object(value) === value ? value.constructor.name : String(value);
}

const monkey = defineTask(async ({ app, BrowserWindow, webContents }, { calls, seed, trace }) => {
  const origin = await serve({
    '/': '<title>t</title><iframe src="/frame"></iframe><input autofocus><script>open("/frame"); open("/", "n", "popup,width=99,height=99"); open("/never", "", "noopener")</script>',
    '/frame': '<script>alert(1)</script>',
    '/form':
      '<form action="/"><input name=name autofocus><input name=user><input type=password name=pass value=x>' +
      '<input name=city list=l><datalist id=l><option value=a></datalist></form><script>document.forms[0].requestSubmit()</script>',
    '/redirect': (request, response) => response.writeHead(302, { Location: '/' }).end(),
    '/login': (request, response) => response.writeHead(401, { 'WWW-Authenticate': 'Basic' }).end(),
    '/download': (request, response) => response.writeHead(200, { 'Content-Disposition': 'attachment' }).write('x'.repeat(9999)),
    '/never': () => {},
    '/upload':
      '<script>new SharedWorker("/worker"); fetch("/login", { method: "POST", body: new Blob(["\\xe9", "x"]) })</script>',
    '/worker': (request, response) =>
      response.writeHead(200, { 'Content-Type': 'text/javascript' }).end('fetch("/login")'),
  });
  const urls = ['/', '/redirect', '/login', '/download', '/never', '/upload', '/form'].map((page) => origin + page);
  urls.push('about:blank', 'data:text/html,x', 'app://host/', `chrome://halvek${__filename}`);
  const guestPage = `${writeFiles({ 'guests.html': GUEST_PAGE })}/guests.html`;
  const guestUrl = `chrome://halvek${guestPage}#${encodeURIComponent(JSON.stringify([seed, ...urls]))}`;
  urls.push(guestUrl);
  // An extension in every page, which talks, stores and blocks; its folder is a path to load.
  const extension = writeFiles({
    'manifest.json': JSON.stringify({
      name: 'Monkey', version: '1', manifest_version: 2,
      permissions: ['storage', 'webRequest', 'webRequestBlocking', '<all_urls>'],
      background: { scripts: ['background.js'] },
      content_scripts: [{ matches: ['<all_urls>'], js: ['content.js'], all_frames: true, run_at: 'document_start' }],
    }),
    'background.js': `chrome.runtime.onMessage.addListener((m, s, respond) => (setTimeout(respond, 5, m), true));
      chrome.webRequest.onBeforeRequest.addListener((d) => ({ cancel: d.url.includes('never') }),
        { urls: ['<all_urls>'] }, ['blocking']);`,
    'content.js': `setInterval(() => chrome.runtime.sendMessage(location.href, () =>
      chrome.storage.local.set({ [Math.random()]: 'x'.repeat(1000) })), 50);`,
  });
  urls.push(extension);

  const words = [...quotedWords(path.join(__dirname, '../../ostrel'), quotedWords(path.join(__dirname, '../../halvek')))];
  const traceFile = fs.openSync(trace, 'w');
  const log = (call, args) => fs.writeSync(traceFile, `${call}(${args.map(describe).join(', ')})\n`);
  const monkey = new Monkey(seed, words, urls, log);
  for (const name of words.filter((word) => /^ostrel_(browser|common)_/.test(word))) {
    const exports = process.binding(name);
    monkey.adopt(exports, name);
    Object.values(exports).filter((value) => typeof value === 'object').forEach((value) => monkey.adopt(value));
  }
  for (const [name, exports] of Object.entries(quarn)) monkey.adopt(exports, name);
  for (const partition of ['', 'memory']) monkey.adopt(require('lumeth').session.fromPartition(partition).autofill);

  process.on('uncaughtException', () => {});
  const { emit } = EventEmitter.prototype;
  let running = true;
  EventEmitter.prototype.emit = function (name, ...args) {
    // The events of `process` ask about the pages of their senders.
    if (running && args[0]?.sender && (args[0].sender === this || this === process)) {
      if (monkey.random.oneIn(5)) args[0].preventDefault();
      monkey.react(args, this === process ? args[0].sender : this);
    }
    return emit.call(this, name, ...args);
  };

  const guests = new Set();
  // Kept open, so that guests come and go all along.
  const guestWindow = new BrowserWindow({ width: 400, height: 300 });
  const embedder = guestWindow.webContents;
  embedder.loadURL(guestUrl);
  while (monkey.calls < calls) {
    for (let i = 0; i < 10; i++) monkey.step();
    // A page whose wrapper the monkey destroyed throws, and must not stop the rest.
    const pages = webContents.getAllWebContents();
    pages.forEach((contents, index) => {
      try {
        // Guests are tabs, whose members the monkey calls too.
        if (contents.isGuest() && !guests.has(contents.id)) {
          guests.add(contents.id);
          monkey.adopt(contents);
        }
        if (index < pages.length - MOST_PAGES && contents !== embedder) contents.forceClose();
      } catch {}
    });
    try {
      if (!embedder.getURL().endsWith(guestUrl.slice(-40))) embedder.loadURL(guestUrl);
    } catch {}
    try {
      if (monkey.random.oneIn(15)) {
        const window = new BrowserWindow({ width: 200, height: 200, show: monkey.random.oneIn(2) });
        monkey.adopt([window, window.webContents]);
        // Most pages never show a guest otherwise.
        window.loadURL(monkey.random.oneIn(3) ? guestUrl : monkey.random.pick(urls));
      }
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  running = false;
  return `${monkey.calls} calls, ${monkey.reached.size} functions run, ${guests.size} guests, on ${[...monkey.objects.keys()].join(', ')}`;
});

async function main([calls = 100_000, seed = Date.now() % 1e6]) {
  console.log(`Seed ${seed}`);
  const home = scratch();
  execFileSync('mkfifo', [path.join(home, 'pipe')]);
  const trace = path.join(writeFiles({ calls: '' }), 'calls');
  try {
    const input = { calls: Number(calls), seed: Number(seed), trace };
    // With no PATH, nothing that the monkey opens reaches a program.
    console.log(await monkey.run({ input, home, cwd: home, env: { PATH: home }, timeLimit: 1_800_000 }));
  } catch (error) {
    const tail = (text, count) => text.split('\n').slice(-count).join('\n');
    console.error(`The last calls:\n${tail(fs.readFileSync(trace, 'utf8'), 30)}`);
    console.error(`${error.message.split('\n')[0]}\n${tail(error.message, 15)}`);
    process.exitCode = 1;
  }
}

if (require.main === module) main(process.argv.slice(2));
