#pragma once

namespace net {

// The functions that PAC scripts count on. A lookup cannot wait inside the interpreter, so
// dnsResolve notes the first name that `__addresses` lacks in `__wanted`, and the script is run
// again once it is known.
inline constexpr char kPacLibrary[] = R"js(
var __addresses = Object.create(null), __wanted;

function dnsResolve(host) {
  host = String(host);
  if (host in __addresses) return __addresses[host] || null;
  if (__wanted === undefined) __wanted = host;
  return null;
}

function alert() {}
function myIpAddress() { return __ownAddress; }
function isResolvable(host) { return dnsResolve(host) !== null; }
function isPlainHostName(host) { return !/[.:]/.test(host); }
function dnsDomainIs(host, domain) { return host.endsWith(domain); }
function dnsDomainLevels(host) { return host.split('.').length - 1; }
function localHostOrDomainIs(host, full) { return host === full || full.startsWith(host + '.'); }
function convert_addr(address) { return address.split('.').reduce((n, byte) => n << 8 | byte, 0); }

function isInNet(host, pattern, mask) {
  const address = /^\d+(\.\d+){3}$/.test(host) ? host : dnsResolve(host);
  return address !== null && !((convert_addr(address) ^ convert_addr(pattern)) & convert_addr(mask));
}

function shExpMatch(text, pattern) {
  pattern = pattern.replace(/\./g, '\\.').replace(/\*/g, '.*').replace(/\?/g, '.');
  return new RegExp('^' + pattern + '$').test(text);
}

// Takes a final "GMT" off `args`, and gives a date whose UTC fields are those of the wanted zone.
function __now(args) {
  const now = new Date();
  if (args[args.length - 1] !== 'GMT') return new Date(now - now.getTimezoneOffset() * 60000);
  args.pop();
  return now;
}

// Whether `valueOf(bound)`'s `now` lies between the two halves of `args`. A range may wrap around.
function __inRange(args, valueOf) {
  const half = Math.ceil(args.length / 2);
  const first = valueOf(args.slice(0, half)), last = valueOf(args.slice(-half));
  const tests = [first.now >= first.bound, last.now <= last.bound];
  return half > 0 && (first.bound <= last.bound ? tests.every(Boolean) : tests.some(Boolean));
}

function weekdayRange(...args) {
  const now = __now(args).getUTCDay();
  return __inRange(args, ([day]) => ({now, bound: 'SUNMONTUEWEDTHUFRISAT'.indexOf(day) / 3}));
}

function timeRange(...args) {
  const date = __now(args);
  const clock = [date.getUTCHours(), date.getUTCMinutes(), date.getUTCSeconds()];
  const count = fields => fields.reduce((sum, field) => sum * 60 + Number(field), 0);
  return __inRange(args, time => ({now: count(clock.slice(0, time.length)), bound: count(time)}));
}

function dateRange(...args) {
  const date = __now(args);
  return __inRange(args, fields => {
    let now = 0, bound = 0;
    for (const field of fields) {
      const month = 'JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC'.indexOf(field) / 3;
      const [weight, current, given] = month >= 0 ? [32, date.getUTCMonth(), month]
                                     : field > 31 ? [384, date.getUTCFullYear(), field]
                                                  : [1, date.getUTCDate(), field];
      now += weight * current;
      bound += weight * given;
    }
    return {now, bound};
  });
}
)js";

}  // namespace net
