// Wraps the chosen words of the page in <mark>, and does it again when the settings change.
'use strict';

const MARK = 'halvek-marker';

function unmark() {
  for (const mark of document.querySelectorAll(`mark.${MARK}`)) mark.replaceWith(...mark.childNodes);
  document.body.normalize();
}

function mark({ words, colour }) {
  unmark();
  document.documentElement.style.setProperty('--marker-colour', colour);
  const escaped = words.map((word) => word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
  if (escaped.length === 0) return 0;
  const pattern = new RegExp(`\\b(${escaped.join('|')})\\b`, 'gi');
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: (node) =>
      node.parentElement.closest('script, style, textarea, mark') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
  });
  const texts = [];
  while (walker.nextNode()) texts.push(walker.currentNode);
  let count = 0;
  for (const text of texts) {
    const parts = text.data.split(pattern);
    if (parts.length === 1) continue;
    const pieces = parts.map((part, index) => {
      if (index % 2 === 0) return document.createTextNode(part);
      count += 1;
      return Object.assign(document.createElement('mark'), { className: MARK, textContent: part });
    });
    text.replaceWith(...pieces);
  }
  return count;
}

// The background page may still be starting.
async function askForSettings(tries = 20) {
  try {
    return await browser.runtime.sendMessage({ type: 'settings' });
  } catch (error) {
    if (tries === 0) throw error;
    await new Promise((resolve) => setTimeout(resolve, 100));
    return askForSettings(tries - 1);
  }
}

async function markPage() {
  const settings = await askForSettings();
  const count = mark(settings);
  document.documentElement.dataset.marked = `${count} of ${settings.asked}`;
}

browser.storage.onChanged.addListener((changes) => {
  if (changes.settings) markPage();
});
markPage();
