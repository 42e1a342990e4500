// The `<webview>` element of privileged pages. The guest's page is no part of this document: the
// browser lays its view over the element's box, which this module keeps it told of.
//
// Attributes: "src" (navigates the guest), "partition" (the guest's session, read when the guest
// is made), "guestinstance" (shows an existing guest instead of making one), and "autosize" with
// "minwidth", "minheight", "maxwidth" and "maxheight" (the element takes its guest's size).

const internal = requireNative('webViewInternal');

const TAG = 'WEBVIEW';
const DOM_EVENTS = {
  'webViewInternal.onAttachGuest': 'attachguest',
  'webViewInternal.onDetachGuest': 'detachguest',
  'webViewInternal.onTabIdChanged': 'tabidchanged',
  'webViewInternal.onLoadStart': 'loadstart',
  'webViewInternal.onLoadCommit': 'loadcommit',
  'webViewInternal.onSizeChanged': 'sizechanged',
};
const AUTO_SIZE_ATTRIBUTES = ['autosize', 'minwidth', 'minheight', 'maxwidth', 'maxheight'];

// By element instance id, and by element.
const views = new Map();
const viewOfElement = new WeakMap();
let frameRequested = false;

const parseId = (text) => (/^[1-9][0-9]{0,9}$/.test(text ?? '') ? Number(text) : null);

class WebView {
  element;
  elementInstanceId = internal.getNextInstanceId();
  guestInstanceId = null;
  // The guest that this element made, which goes with the element.
  ownGuestInstanceId = null;
  bounds = '';

  constructor(element) {
    this.element = element;
    for (const name of ['src', 'partition']) reflectAttribute(element, name);
    element.getGuestInstanceId = () => this.guestInstanceId;
  }

  connect() {
    views.set(this.elementInstanceId, this);
    const named = parseId(this.element.getAttribute('guestinstance'));
    if (named !== null) return this.attach(named);
    if (this.guestInstanceId !== null) return this.attach(this.guestInstanceId);
    const made = internal.createGuest({
      src: this.element.getAttribute('src') ?? '',
      partition: this.element.getAttribute('partition') ?? '',
    });
    if (!Number.isInteger(made)) return;
    this.ownGuestInstanceId = made;
    this.attach(made);
  }

  attach(guestInstanceId) {
    const src = this.element.getAttribute('src');
    const attached = internal.attachGuest(this.elementInstanceId, guestInstanceId, src ? { src } : {});
    this.guestInstanceId = attached ? guestInstanceId : null;
    this.bounds = '';
    if (!attached) return;
    watchBoxes();
    if (this.element.hasAttribute('autosize')) this.sendAutoSize();
  }

  // A limit that is not given is the element's present size.
  sendAutoSize() {
    const { width, height } = this.element.getBoundingClientRect();
    const limit = (name, fallback) => {
      const value = Number.parseFloat(this.element.getAttribute(name));
      return Number.isFinite(value) && value >= 0 ? value : fallback;
    };
    const enabled = this.element.hasAttribute('autosize');
    const [minWidth, minHeight] = [limit('minwidth', width), limit('minheight', height)];
    const [maxWidth, maxHeight] = [limit('maxwidth', width), limit('maxheight', height)];
    internal.setAutoSize(this.elementInstanceId, enabled, minWidth, minHeight, maxWidth, maxHeight);
  }

  disconnect() {
    views.delete(this.elementInstanceId);
    internal.detachGuest(this.elementInstanceId);
    if (this.ownGuestInstanceId !== null) internal.destroyGuest(this.ownGuestInstanceId);
    this.guestInstanceId = null;
    this.ownGuestInstanceId = null;
  }

  sendBounds() {
    if (this.guestInstanceId === null) return;
    const box = this.element.getBoundingClientRect();
    const { x, y } = offsetInPage();
    // Zoom leaves the box alone, but not the pixels that it covers.
    const bounds = `${box.x + x},${box.y + y},${box.width},${box.height},${devicePixelRatio}`;
    if (bounds === this.bounds) return;
    this.bounds = bounds;
    internal.setBounds(this.elementInstanceId, box.x + x, box.y + y, box.width, box.height);
  }

  onAttributeChanged(name) {
    const value = this.element.getAttribute(name);
    if (name === 'src' && value && this.guestInstanceId !== null) {
      internal.navigate(this.elementInstanceId, value);
    } else if (name === 'guestinstance' && parseId(value) !== null) {
      this.attach(parseId(value));
    } else if (AUTO_SIZE_ATTRIBUTES.includes(name) && this.guestInstanceId !== null) {
      this.sendAutoSize();
    }
  }

  onGuestEvent(name, args) {
    if (name === 'webViewInternal.onAttachGuest') this.attach(args.guestInstanceId);
    if (name === 'webViewInternal.onDetachGuest') this.guestInstanceId = null;
    if (name === 'webViewInternal.onSizeChanged' && this.element.hasAttribute('autosize')) {
      this.element.style.width = `${args.newWidth}px`;
      this.element.style.height = `${args.newHeight}px`;
    }
    const event = new Event(DOM_EVENTS[name]);
    Object.assign(event, args);
    this.element.dispatchEvent(event);
  }
}

// The element is an HTMLElement that knows nothing of either. A value that was set before this
// module saw the element becomes the attribute.
function reflectAttribute(element, name) {
  const early = Object.getOwnPropertyDescriptor(element, name);
  Object.defineProperty(element, name, {
    get: () => element.getAttribute(name) ?? '',
    set: (value) => element.setAttribute(name, value),
    configurable: true,
  });
  if (early && 'value' in early) element[name] = early.value;
}

// Where this frame's viewport lies in the page's. The frames above a privileged one are privileged
// too, and so of one origin.
function offsetInPage() {
  let [x, y] = [0, 0];
  for (let frame = window; frame.frameElement; frame = frame.parent) {
    const box = frame.frameElement.getBoundingClientRect();
    const style = frame.parent.getComputedStyle(frame.frameElement);
    x += box.x + frame.frameElement.clientLeft + Number.parseFloat(style.paddingLeft);
    y += box.y + frame.frameElement.clientTop + Number.parseFloat(style.paddingTop);
  }
  return { x, y };
}

// Boxes move without resizing, by scrolling or layout, so they are compared on every frame.
function watchBoxes() {
  if (frameRequested || views.size === 0) return;
  frameRequested = true;
  requestAnimationFrame(() => {
    frameRequested = false;
    for (const view of views.values()) view.sendBounds();
    watchBoxes();
  });
}

function viewOf(element) {
  if (!viewOfElement.has(element)) viewOfElement.set(element, new WebView(element));
  return viewOfElement.get(element);
}

function forEachWebView(node, action) {
  if (node.nodeType !== Node.ELEMENT_NODE) return;
  if (node.tagName === TAG) action(node);
  for (const element of node.getElementsByTagName('webview')) action(element);
}

function onMutations(records) {
  for (const record of records) {
    if (record.type === 'attributes') {
      if (record.target.tagName === TAG && record.target.isConnected) viewOf(record.target).onAttributeChanged(record.attributeName);
      continue;
    }
    for (const node of record.removedNodes) {
      forEachWebView(node, (element) => {
        if (!element.isConnected && viewOfElement.has(element)) viewOf(element).disconnect();
      });
    }
    for (const node of record.addedNodes) {
      forEachWebView(node, (element) => {
        if (element.isConnected && !views.has(viewOf(element).elementInstanceId)) {
          viewOf(element).connect();
        }
      });
    }
  }
}

exports.install = () => {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(':where(webview) { display: inline-block; width: 300px; height: 150px; }');
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  new MutationObserver(onMutations).observe(document, {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ['src', 'guestinstance', ...AUTO_SIZE_ATTRIBUTES],
  });
};

exports.dispatch = ({ name, elementInstanceId, args }) => {
  const view = views.get(elementInstanceId);
  if (view && name in DOM_EVENTS) view.onGuestEvent(name, args ?? {});
};
