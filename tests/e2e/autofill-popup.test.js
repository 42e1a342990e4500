'use strict';

const assert = require('assert');
const { once } = require('events');
const { makeCertificate, makeHome } = require('./support/certificates');
const { serveSecurely } = require('./support/connections');
const { appTest, defineTask, test } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { click, until, xdotool } = require('./support/x11');

const field = (name, top, extra = '') =>
  `<input name="${name}" id="${name}" ${extra}
     style="position:absolute;left:10px;top:${top}px;width:200px;height:24px">`;
const FORM = `<body style="margin:0"><form>
  ${field('name', 10)}${field('street', 40)}${field('city', 70)}${field('zip', 100)}
  ${field('cardnumber', 130, 'autocomplete="cc-number"')}${field('fruit', 160, 'list="fruits"')}
  <datalist id="fruits"><option value="apple" label="Red"><option value="pear"></datalist></form>
  <script>
    window.untrusted = {};
    for (const type of ['input', 'change'])
      addEventListener(type, (event) => {
        if (!event.isTrusted) untrusted[event.target.id + ' ' + type] = event.target.value;
      }, true);
  </script>`;

async function typeInto(window, id, text) {
  const { x, y } = window.getContentBounds();
  const box = await evaluate(window.webContents, `JSON.parse(JSON.stringify(
    document.getElementById('${id}').getBoundingClientRect()))`);
  await click(Math.round(x + box.x + 5), Math.round(y + box.y + box.height / 2));
  await until(() => evaluate(window.webContents, `document.activeElement.id === '${id}'`));
  await xdotool('type', text);
}

appTest('typing offers the stored address, and choosing it fills the form', async ({ BrowserWindow, session }) => {
  const changes = [];
  process.on('personal-data-changed', (profiles, cards) => changes.push(cards));
  const { autofill } = session.fromPartition('');
  autofill.addProfile({ guid: '', full_name: 'Ann Lee', street_address: '1 Main St', city: 'Springfield', postal_code: '12345' });
  autofill.addCreditCard({ guid: '', name: 'Ann Lee', card_number: '4111111111111111' });
  await until(() => changes.at(-1)?.length === 1);

  const origin = await serve({ '/form': FORM });
  const window = new BrowserWindow({ width: 400, height: 300 });
  const contents = window.webContents;
  const popups = [];
  contents.on('show-autofill-popup', (event, suggestions, rectangle) => popups.push({ suggestions, rectangle }));
  const lists = [];
  contents.on('update-autofill-popup-data-list-values', (event, ...args) => lists.push(args));
  const load = async () => {
    const loaded = once(contents, 'did-finish-load');
    window.loadURL(`${origin}/form`);
    await loaded;
  };
  await load();

  // No card on a page without HTTPS: the only popup is the name's.
  await typeInto(window, 'cardnumber', '4');
  await typeInto(window, 'name', 'A');
  await until(() => popups.length);
  assert.equal(popups.length, 1);
  const [{ suggestions, rectangle }] = popups;
  assert.deepStrictEqual(suggestions, [{ value: 'Ann Lee', label: '1 Main St', icon: '', frontend_id: 1 }]);
  assert.deepStrictEqual(Object.keys(rectangle), ['x', 'y', 'width', 'height', 'clientWidth', 'clientHeight']);
  assert.ok(rectangle.x >= 0 && rectangle.y >= 0, JSON.stringify(rectangle));
  assert.ok(rectangle.x + rectangle.width <= rectangle.clientWidth, JSON.stringify(rectangle));
  assert.ok(rectangle.y + rectangle.height <= rectangle.clientHeight, JSON.stringify(rectangle));

  contents.autofillSelect('Ann Lee', 1, 0);
  const filled = {
    'name input': 'Ann Lee', 'name change': 'Ann Lee',
    'street input': '1 Main St', 'street change': '1 Main St',
    'city input': 'Springfield', 'city change': 'Springfield',
    'zip input': '12345', 'zip change': '12345',
  };
  await until(async () => Object.keys(await evaluate(contents, 'untrusted')).length === 8);
  assert.deepStrictEqual(await evaluate(contents, 'untrusted'), filled);

  // After a navigation the choice reaches nothing; a new popup works again.
  await load();
  contents.autofillSelect('Ann Lee', 1, 0);
  await typeInto(window, 'street', '1');
  await until(() => popups.length === 2);
  contents.autofillSelect('1 Main St', 1, 0);
  await until(async () => Object.keys(await evaluate(contents, 'untrusted')).length === 8);
  assert.deepStrictEqual(await evaluate(contents, 'untrusted'), filled);

  await typeInto(window, 'fruit', 'p');
  await until(() => lists.length);
  assert.deepStrictEqual(lists[0], [['apple', 'pear'], ['Red', '']]);

  // Leaving the field hides the popup, while the page has the focus.
  const hidden = once(contents, 'hide-autofill-popup');
  const { x, y } = window.getContentBounds();
  await xdotool('key', 'Escape');
  await click(x + 350, y + 20);
  await hidden;
});

const offersACard = defineTask(async ({ BrowserWindow, session }, trusted) => {
  const { autofill } = session.fromPartition('');
  const stored = once(process, 'personal-data-changed');
  autofill.addCreditCard({ guid: '', name: 'Ann Lee', card_number: '4111111111111111' });
  await stored;
  const server = await serveSecurely(trusted, () => FORM);
  const window = new BrowserWindow({ width: 400, height: 300 });
  const loaded = once(window.webContents, 'did-finish-load');
  window.loadURL(server.url);
  await loaded;
  const shown = once(window.webContents, 'show-autofill-popup');
  await typeInto(window, 'cardnumber', '4');
  const [, suggestions] = await shown;
  assert.deepStrictEqual(
    suggestions.map(({ value, label }) => [value, label]),
    [['\u20251111', '\u20251111']],
  );
});

test('a card is offered on a page of trusted HTTPS', async () => {
  const issuer = makeCertificate('Authority', { isAuthority: true });
  const input = { ...makeCertificate('Trusted', { issuer }), ca: issuer.cert };
  await offersACard.run({ home: makeHome(issuer), input });
});
