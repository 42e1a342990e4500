'use strict';

const { getDisplay } = require('../tests/e2e/support/display');
const { startServer } = require('./server');
const { median, workloads } = require('./workloads');

const ROUNDS = { start: 31, modules: 15, scripts: 7, messages: 7, scaling: 5, default: 3 };

async function measure(name, server) {
  const rounds = [];
  while (rounds.length < (ROUNDS[name] ?? ROUNDS.default)) rounds.push(await workloads[name](server));

  return rounds[0].map(([workload, unit, , , limit], row) => {
    const [runtime, floor] = [2, 3].map((column) => median(rounds.map((rows) => rows[row][column])));
    const [[kind, most]] = Object.entries(limit);
    const figure = kind === 'ratio' ? runtime / floor : runtime - floor;
    return { workload, unit, runtime, floor, [kind]: figure, limit: most, holds: figure <= (most ?? figure) };
  });
}

function printRow(first, ...cells) {
  console.log(first.padEnd(32) + cells.map((cell) => cell.padStart(12)).join(''));
}

function printResult({ workload, unit, runtime, floor, ratio, difference, limit, holds }) {
  const amount = (value) => `${Number(value.toPrecision(3))} ${unit}`;
  const compared = ratio === undefined ? `${difference.toFixed(2)} pt` : `${ratio.toFixed(2)} x`;
  printRow(workload, amount(runtime), amount(floor), compared, String(limit ?? ''), holds ? '' : 'over');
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
