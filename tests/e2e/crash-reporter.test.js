'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { listen } = require('./support/connections');
const { defineApp, defineTask, runRuntime, scratch, test } = require('./support/harness');
const { until } = require('./support/x11');

// Runs an application whose temporary folder is known, and waits until its crash service has
// ended, which its verbose log tells. Answers the run's result and the service's folder.
async function runWithService(app, name, input) {
  const temp = scratch();
  const result = await (await app.start({ args: ['--v=1'], input: { name, ...input }, env: { TMPDIR: temp } })).finished;
  const folder = path.join(temp, `${name} Crashes`);
  const log = path.join(folder, 'operation_log.txt');
  await until(() => fs.existsSync(log) && fs.readFileSync(log, 'utf8').includes('Session end'));
  return { result, folder, files: fs.readdirSync(folder).sort() };
}

const backtrace = (dump) =>
  execFileSync('lldb', ['-b', '-c', dump, '-o', 'bt'], { encoding: 'utf8', stdio: 'pipe' });

// Takes every upload, and answers each with the next of `answers`: [status, body].
async function startCollector(answers) {
  const uploads = [];
  const server = http.createServer(async (request, response) => {
    const chunks = [];
    for await (const chunk of request) chunks.push(chunk);
    uploads.push({ headers: request.headers, body: Buffer.concat(chunks).toString('latin1') });
    const [status, body] = answers.shift() ?? [500, ''];
    response.writeHead(status).end(body);
  });
  // The runs that post to it keep the test going; it alone does not.
  return Object.assign((await listen(server)).unref(), { uploads });
}

const crashes = defineApp(({ app, crashReporter }, { name, url, autoSubmit, location }) => {
  const extra = { long: 'x'.repeat(100), number: 3, 'with\nbreak': 'a\r\nb' };
  if (location) extra['breakpad-dump-location'] = location;
  crashReporter.start({
    productName: name,
    companyName: 'Test',
    submitURL: url ?? '',
    autoSubmit: autoSubmit ?? false,
    extra,
  });
  app.on('ready', () => process.crash());
});

test('a crash of the browser leaves a dump that the debugger reads, with what it was told', async () => {
  const collector = await startCollector([]);
  const { result, folder, files } = await runWithService(crashes, 'Demo', {
    url: collector.url,
    autoSubmit: false,
  });
  assert.equal(result.signal, 'SIGSEGV');
  assert.deepEqual(collector.uploads, []);
  // The browser had no time to remove its endpoint, so the service has.
  assert.deepEqual(fs.readdirSync(path.dirname(folder)).filter((name) => name.startsWith('halvek-crash-')), []);
  const dumps = files.filter((file) => file.endsWith('.dmp'));
  assert.equal(dumps.length, 1);
  assert.match(dumps[0], /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.dmp$/);
  assert.deepEqual(files, [dumps[0], dumps[0].replace('.dmp', '.txt'), 'operation_log.txt']);

  const information = fs.readFileSync(path.join(folder, dumps[0].replace('.dmp', '.txt')), 'utf8');
  assert.equal(
    information,
    [`long:${'x'.repeat(63)}`, 'platform:linux', 'process_type:browser', 'prod:Lumeth',
      'rept:Halvek-crash-service', 'ver:4.4.9', 'withbreak:ab', ''].join('\n'),
  );
  const trace = backtrace(path.join(folder, dumps[0]));
  assert.match(trace, /stop reason = signal SIGSEGV/);
  assert.match(trace, /halvek`base::Crash/);
});

test('the browser may have its dump put in a folder of its choice', async () => {
  const location = path.join(scratch(), 'chosen');
  const { result, files } = await runWithService(crashes, 'Moved', { location });
  assert.equal(result.signal, 'SIGSEGV');
  assert.deepEqual(files, ['operation_log.txt']);
  const moved = fs.readdirSync(location).sort();
  assert.equal(moved.length, 2);
  assert.deepEqual(moved.map((file) => path.extname(file)), ['.dmp', '.txt']);
  assert.equal(fs.statSync(location).mode & 0o777, 0o700);
});

const uploadAnswers = [
  { answer: [200, 'abc'], lines: /^\d+,abc\n$/ },
  { answer: [404, 'gone'], lines: undefined },
];
for (const { answer, lines } of uploadAnswers) {
  test(`a dump goes to the application's server, which answers ${answer[0]}`, async () => {
    const collector = await startCollector([answer]);
    const { folder, files } = await runWithService(crashes, `Up${answer[0]}`, {
      url: `${collector.url}report`,
      autoSubmit: true,
    });
    assert.equal(collector.uploads.length, 1);
    const { headers, body } = collector.uploads[0];
    assert.match(headers['content-type'], /^multipart\/form-data; boundary=-{27}[0-9A-F]{16}$/);
    const field = (name, value) =>
      assert.ok(body.includes(`name="${name}"\r\n\r\n${value}\r\n`), `${name} in ${body.slice(0, 2000)}`);
    field('prod', 'Lumeth');
    field('ver', '4.4.9');
    field('process_type', 'browser');
    field('platform', 'linux');
    field('rept', 'Halvek-crash-service');
    field('long', 'x'.repeat(63));
    assert.match(body, /name="upload_file_minidump"; filename="[^"]+\.dmp"\r\nContent-Type: application\/octet-stream\r\n\r\nMDMP/);

    // The dump has gone; what it was told stays.
    assert.ok(!files.some((file) => file.endsWith('.dmp')));
    assert.equal(files.filter((file) => /^[0-9a-f-]{36}\.txt$/.test(file)).length, 1);
    const log = path.join(folder, 'uploads.log');
    if (lines) {
      assert.match(fs.readFileSync(log, 'utf8'), lines);
      const checkpoint = fs.readFileSync(path.join(folder, 'crash_checkpoint.txt'), 'utf8');
      assert.match(checkpoint, /^GBP1\n\d{8}\n1\n$/);
    } else {
      assert.ok(!fs.existsSync(log));
    }
  });
}

const listsUploads = defineTask(({ crashReporter }) => {
  crashReporter.start({ productName: 'Listed', companyName: 'Test', autoSubmit: false });
  return crashReporter.getUploadedReports().map(({ date, id }) => [date.toISOString(), id]);
});

test('the uploads that the service logged are listed, in their order', async () => {
  const temp = scratch();
  fs.mkdirSync(path.join(temp, 'Listed Crashes'), { mode: 0o700 });
  const log = '1600000000,first\r\nnot a line\n2147483647,second,more\n2147483648,late\n-5,\n';
  fs.writeFileSync(path.join(temp, 'Listed Crashes', 'uploads.log'), log);
  assert.deepEqual(await listsUploads.run({ env: { TMPDIR: temp } }), [
    ['2020-09-13T12:26:40.000Z', 'first'],
    ['2038-01-19T03:14:07.000Z', 'second'],
  ]);
});

// A renderer started before crash reporting did, and a trap that WebAssembly handles itself.
const crashesRenderer = defineTask(async ({ crashReporter, webContents }, { name }) => {
  const { command, load } = require('./support/pages');
  const page = webContents.create({});
  await load(page, 'data:text/html,<p>first');
  crashReporter.start({ productName: name, companyName: 'Test', autoSubmit: false });

  const bytes = Buffer.from(
    '0061736d01000000010501600001 7f03020100050301000107050101660000 0a0d010b00418080808001280200 0b'
      .replace(/ /g, ''),
    'hex',
  );
  const { instance } = await WebAssembly.instantiate(bytes);
  let trap;
  try {
    instance.exports.f();
  } catch (error) {
    trap = `${error.constructor.name}: ${error.message}`;
  }
  const gone = new Promise((resolve) => page.once('crashed', resolve));
  command(page, 'Page.crash').catch(() => {});
  await gone;
  return trap;
});

test("a renderer's crash leaves a dump, and WebAssembly's traps none", async () => {
  const { result, folder, files } = await runWithService(crashesRenderer, 'Pages');
  assert.match(result.stdout, /returned \{"value":"RuntimeError: memory access out of bounds"\}/);
  const dumps = files.filter((file) => file.endsWith('.dmp'));
  assert.equal(dumps.length, 1);
  const information = fs.readFileSync(path.join(folder, dumps[0].replace('.dmp', '.txt')), 'utf8');
  assert.match(information, /^process_type:renderer$/m);
  const trace = backtrace(path.join(folder, dumps[0]));
  assert.match(trace, /stop reason = signal SIG/);
  assert.match(trace, /libQt6WebEngineCore/);
});

test('the service needs a name that can be a folder', async () => {
  for (const args of [[], ['--application-name=a/b']]) {
    const { code, stderr } = await runRuntime(args, { env: { LUMETH_INTERNAL_CRASH_SERVICE: '1' } });
    assert.equal(code, 1);
    assert.match(stderr, args.length ? /cannot name a folder/ : /must be specified with --application-name/);
  }
});
