// Times messages to the background page and back, and reports the median.
(async () => {
  const ask = (text) => new Promise((resolve) => chrome.runtime.sendMessage(text, resolve));
  await ask('warm up');
  const timings = [];
  for (let i = 0; i < 200; i++) {
    const start = performance.now();
    await ask('x');
    timings.push(performance.now() - start);
  }
  timings.sort((a, b) => a - b);
  fetch('/report?' + JSON.stringify(timings[timings.length >> 1]));
})();
