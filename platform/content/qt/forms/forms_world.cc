#include "platform/content/qt/forms/forms_world.h"

namespace content {

// Reports what the user does with forms, and fills them when asked. Only this world sees the
// binding and the two functions that fill; the page's scripts see the values once they are set.
const char kFormsWorldScript[] = R"js((() => {
  const send = globalThis.halvekForms;
  delete globalThis.halvekForms;
  if (typeof send !== 'function') return;
  const post = (message) => send(JSON.stringify(message));

  const MAX_FIELDS = 200;
  const MAX_TEXT = 1024;
  const clip = (text) => String(text ?? '').slice(0, MAX_TEXT);
  const TEXT_TYPES = new Set(['text', 'email', 'tel', 'search', 'url', 'number']);
  const isText = (element) => element instanceof HTMLInputElement && TEXT_TYPES.has(element.type);
  const isPassword = (element) =>
    element instanceof HTMLInputElement && element.type === 'password';
  const isFillable = (element) => isText(element) || element instanceof HTMLSelectElement ||
      element instanceof HTMLTextAreaElement;

  const ids = new WeakMap();
  const elements = new Map();
  let lastId = 0;
  const idOf = (element) => {
    let id = ids.get(element);
    if (!id) {
      ids.set(element, (id = ++lastId));
      elements.set(id, new WeakRef(element));
    }
    return id;
  };
  const labelOf = (element) =>
    clip((element.labels?.[0]?.textContent ?? element.placeholder ?? '').trim());
  const describe = (element) => ({
    id: idOf(element),
    name: clip(element.name),
    element_id: clip(element.id),
    type: clip(element.type),
    autocomplete: clip(element.getAttribute('autocomplete')),
    label: labelOf(element),
    value: clip(element.value),
  });
  const fieldsOf = (root) =>
    [...root.querySelectorAll('input, select, textarea')].slice(0, MAX_FIELDS);
  const nameOf = (element) => clip(element ? element.name || element.id : '');

  // The name's field is the last text field before the password.
  const loginOf = (password) => {
    const fields = fieldsOf(password.form ?? document);
    let username = null;
    for (let i = fields.indexOf(password) - 1; i >= 0 && !username; --i)
      if (isText(fields[i])) username = fields[i];
    return {
      fields: {
        action: clip(password.form?.action ?? location.href),
        username_element: nameOf(username),
        password_element: nameOf(password),
      },
      username,
    };
  };

  let reported = '';
  const reportForms = () => {
    const forms = [];
    const roots = new Set();
    for (const password of document.querySelectorAll('input[type=password]')) {
      const root = password.form ?? document;
      if (roots.has(root) || forms.length >= MAX_FIELDS) continue;
      roots.add(root);
      forms.push(loginOf(password).fields);
    }
    const text = JSON.stringify(forms);
    if (forms.length && text !== reported) post({ kind: 'forms', forms });
    reported = text;
  };
  let scheduled = false;
  const scheduleReport = () => {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      reportForms();
    }, 50);
  };
  addEventListener('DOMContentLoaded', () => {
    reportForms();
    new MutationObserver(scheduleReport).observe(document, { childList: true, subtree: true });
  }, { once: true });

  addEventListener('submit', (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement)) return;
    const fields = [...form.elements].slice(0, MAX_FIELDS);
    const password = fields.find((element) => isPassword(element) && element.value);
    if (password) {
      const { fields: login, username } = loginOf(password);
      post({
        kind: 'submit',
        form: login,
        username_value: clip(username?.value),
        password_value: clip(password.value),
      });
    }
    const typed = fields.filter((element) => isText(element) && element.value).map(describe);
    if (typed.length) post({ kind: 'submitted', fields: typed });
  }, true);

  let edited = null;
  addEventListener('input', (event) => {
    const element = event.target;
    if (!event.isTrusted || !isText(element)) return;
    edited = element;
    const { x, y, width, height } = element.getBoundingClientRect();
    const options = element.list ? [...element.list.options].slice(0, MAX_FIELDS) : [];
    post({
      kind: 'edited',
      field: describe(element),
      form: fieldsOf(element.form ?? document).filter(isFillable).map(describe),
      bounds: { x, y, width, height },
      data_list: options.map((option) => [clip(option.value), clip(option.label)]),
    });
  }, true);
  addEventListener('focusout', (event) => {
    if (event.target !== edited) return;
    edited = null;
    post({ kind: 'left' });
  }, true);

  const setValue = (element, value) => {
    element.value = value;
    element.dispatchEvent(new Event('input', { bubbles: true }));
    element.dispatchEvent(new Event('change', { bubbles: true }));
  };

  // Waits for the user, so that no script of the page reads the password before.
  let waiting = null;
  const release = (event) => {
    if (!event.isTrusted || !waiting) return;
    const { element, value } = waiting;
    waiting = null;
    if (element.isConnected && !element.value) setValue(element, value);
  };
  addEventListener('pointerdown', release, true);
  addEventListener('keydown', release, true);

  const findField = (name, test) =>
    [...document.getElementsByName(name)].find(test) ?? [document.getElementById(name)].find(
      (element) => element && test(element));

  globalThis.fillLogin = (origin, form, username, password) => {
    if (location.origin !== origin) return;
    const passwordField = form.password_element && findField(form.password_element, isPassword);
    if (!passwordField) return;
    const usernameField = form.username_element && findField(form.username_element, isText);
    if (usernameField && !usernameField.value) setValue(usernameField, username);
    if (!passwordField.value) waiting = { element: passwordField, value: password };
  };
  globalThis.fillFields = (values) => {
    for (const [id, value] of values) {
      const element = elements.get(id)?.deref();
      if (element?.isConnected && isFillable(element)) setValue(element, value);
    }
  };
})())js";

}  // namespace content
