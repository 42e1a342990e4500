'use strict';

// Milliseconds for one `roundTrip`, once it has warmed up.
async function time(count, roundTrip, text) {
  let start;
  for (let i = -count / 5; i < count; i++) {
    if (i === 0) start = performance.now();
    if ((await roundTrip(text)).length !== text.length) throw new Error('Wrong echo');
  }
  return (performance.now() - start) / count;
}

async function timeRoundTrips(roundTrip) {
  return { small: await time(2000, roundTrip, 'x'), large: await time(20, roundTrip, 'x'.repeat(1 << 20)) };
}
