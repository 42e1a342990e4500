'use strict';

const { getDisplay } = require('../tests/e2e/support/display');
const { startServer } = require('./server');
const { median, quantile, workloads } = require('./workloads');

const ROUNDS = { start: 31, modules: 15, scripts: 7, messages: 7, scaling: 5, default: 3 };

async function measure(name, server) {
  const rounds = [];
  while (rounds.length < (ROUNDS[name] ?? ROUNDS.default)) rounds.push(await workloads[name](server));

  return rounds[0].map(([workload, unit, , , limit], row) => {
    const columns = [2, 3].map((column) => rounds.map((rows) => rows[row][column]));
    const [runtime, floor] = columns.map(median);
    // Half the distance between the quartiles, against the median.
    const [spread, floorSpread] = columns.map((values) => {
      const middle = median(values);
      return middle ? (quantile(values, 0.75) - quantile(values, 0.25)) / 2 / middle : null;
    });
    const [[kind, most]] = Object.entries(limit);
    const known = runtime !== null && floor !== null;
    const figure = !known ? null : kind === 'ratio' ? runtime / floor : runtime - floor;
    const holds = figure === null || most === null || figure <= most;
    return { workload, unit, runtime, floor, spread, floorSpread, [kind]: figure, limit: most, holds };
  });
}

function printRow(first, ...cells) {
  console.log(first.padEnd(32) + cells.map((cell) => cell.padStart(16)).join(''));
}

function printResult({ workload, unit, runtime, floor, spread, floorSpread, ratio, difference, limit, holds }) {
  const amount = (value, share) => {
    if (value === null) return '';
    const around = share === null ? '' : ` ±${Math.round(share * 100)}%`;
    return `${Number(value.toPrecision(3))} ${unit}${around}`;
  };
  const figure = ratio === undefined ? difference : ratio;
  const compared = figure === null ? '' : ratio === undefined ? `${figure.toFixed(2)} pt` : `${figure.toFixed(2)} x`;
  printRow(workload, amount(runtime, spread), amount(floor, floorSpread), compared, String(limit ?? ''), holds ? '' : 'over');
}

async function main(args) {
  const asJson = args.includes('--json');
  const chosen = args.filter((argument) => argument !== '--json');
  if (!chosen.every((name) => name in workloads)) {
    console.error(`usage: ./run-bench [--json] [${Object.keys(workloads).join('|')}]...`);
    process.exit(2);
  }

  await getDisplay();
  const server = await startServer();
  const results = [];
  if (!asJson) printRow('', 'runtime', 'floor', 'compared', 'at most');
  for (const name of chosen.length > 0 ? chosen : Object.keys(workloads)) {
    for (const result of await measure(name, server)) {
      results.push(result);
      if (!asJson) printResult(result);
    }
  }
  if (asJson) console.log(JSON.stringify(results, null, 2));
}

main(process.argv.slice(2));
