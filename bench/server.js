// The pages that both sides load. A page reports by fetching /report?JSON.
'use strict';

const { EventEmitter, once } = require('events');
const fs = require('fs');
const http = require('http');
const path = require('path');

const SCRIPTS = 200;
const LOADS = 9;

// Loads itself again and again, then reports how long each load took.
function scriptsPage(timings) {
  const scripts = Array.from({ length: SCRIPTS }, (_, i) => `<script src="/empty.js?${i}"></script>`);
  return `${scripts.join('')}<script>onload = () => {
    const timings = [...${timings || '[]'}, performance.now()];
    if (timings.length === ${LOADS}) fetch('/report?' + JSON.stringify(timings));
    else setTimeout(() => location.search = JSON.stringify(timings));
  }</script>`;
}

const requestsPage = (held) => `<script>onload = async () => {
  for (let i = 0; i < ${held}; i++) fetch('/held?' + i).catch(() => {});
  await fetch('/blank');
  const start = performance.now();
  for (let i = 0; i < 200; i++) await fetch('/blank');
  fetch('/timed?' + (performance.now() - start) / 200);
}</script>`;

const fromMessagesApp = (name) => () => fs.readFileSync(path.join(__dirname, 'apps/messages', name));

const PAGES = {
  // Tells when its navigation began, when its document had arrived and when it had loaded, in
  // milliseconds since the Unix epoch.
  '/page': () => `<h1>Hello</h1><script>onload = () => {
    const at = (time) => performance.timeOrigin + time;
    const [navigation] = performance.getEntriesByType('navigation');
    const report = { navigation: at(0), response: at(navigation.responseEnd), onload: at(performance.now()) };
    fetch('/report?' + JSON.stringify(report));
  }</script>`,
  '/roundtrip': () => '<p>The content script reports.',
  '/scripts': scriptsPage,
  '/requests': requestsPage,
  '/floor.html': fromMessagesApp('floor.html'),
  '/timing.js': fromMessagesApp('timing.js'),
};

// Answers an emitter of "report", with the server's `origin`.
async function startServer() {
  const reports = new EventEmitter();
  const server = http.createServer((request, response) => {
    const { pathname, search } = new URL(request.url, 'http://host');
    const query = decodeURIComponent(search.slice(1));
    if (pathname === '/report') reports.emit('report', JSON.parse(query));
    response.setHeader('Content-Type', pathname.endsWith('.js') ? 'text/javascript' : 'text/html');
    response.setHeader('Cache-Control', 'no-store');
    response.end(PAGES[pathname]?.(query));
  });
  await once(server.listen(0, '127.0.0.1').unref(), 'listening');
  return Object.assign(reports, { origin: `http://127.0.0.1:${server.address().port}` });
}

module.exports = { startServer };
