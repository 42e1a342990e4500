// Keeps the settings, and counts the pages that asked for them.
'use strict';

const DEFAULTS = { words: ['extension', 'runtime', 'browser'], colour: '#ffe066' };

browser.runtime.onInstalled.addListener(async ({ reason }) => {
  if (reason === 'install') await browser.storage.local.set({ settings: DEFAULTS, asked: 0 });
});

browser.runtime.onMessage.addListener(async (message) => {
  if (message?.type !== 'settings') return undefined;
  const { settings = DEFAULTS, asked = 0 } = await browser.storage.local.get(['settings', 'asked']);
  await browser.storage.local.set({ asked: asked + 1 });
  return { ...settings, asked: asked + 1 };
});
