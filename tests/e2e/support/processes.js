// What /proc says about processes.
'use strict';

const fs = require('fs');

// Empty for a process that is gone.
function readProc(pid, name) {
  try {
    return fs.readFileSync(`/proc/${pid}/${name}`, 'utf8');
  } catch {
    return '';
  }
}

// The fields of "stat" after the name, which may hold blanks: state, parent, ...
const statFields = (pid) => readProc(pid, 'stat').replace(/^.*\) /, '').split(' ');

// `pid` and all its descendants.
function processTree(pid) {
  const all = fs.readdirSync('/proc').map(Number).filter(Boolean);
  const parents = new Map(all.map((id) => [id, Number(statFields(id)[1])]));
  const tree = [pid];
  for (const member of tree) tree.push(...all.filter((id) => parents.get(id) === member));
  return tree;
}

// Those of the runtime that this runs in.
const renderers = () =>
  processTree(process.pid).filter((pid) => readProc(pid, 'cmdline').includes('--type=renderer'));

const sum = (pids, figure) => pids.reduce((total, pid) => total + (Number(figure(pid)) || 0), 0);

const pssMegabytes = (pids) =>
  sum(pids, (pid) => /^Pss:\s*(\d+)/m.exec(readProc(pid, 'smaps_rollup'))?.[1]) / 1024;

// The same without the pages of files, whose share changes as other programs map the same
// libraries.
const ownPssMegabytes = (pids) =>
  sum(pids, (pid) => {
    const rollup = readProc(pid, 'smaps_rollup');
    return ['Anon', 'Shmem'].reduce((total, kind) => {
      return total + Number(new RegExp(`^Pss_${kind}:\\s*(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
    }, 0);
  }) / 1024;

const cpuSeconds = (pids) =>
  sum(pids, (pid) => Number(statFields(pid)[11]) + Number(statFields(pid)[12])) / 100;

// Of the threads of `pid` that `chosen(tid, name)` picks.
const threadCpuSeconds = (pid, chosen) => {
  let tasks = [];
  try {
    tasks = fs.readdirSync(`/proc/${pid}/task`).map(Number);
  } catch {}
  const picked = tasks.filter((tid) => chosen(tid, readProc(pid, `task/${tid}/comm`).trim()));
  return sum(picked, (tid) => {
    const fields = readProc(pid, `task/${tid}/stat`).replace(/^.*\) /, '').split(' ');
    return Number(fields[11]) + Number(fields[12]);
  }) / 100;
};

module.exports = { cpuSeconds, ownPssMegabytes, processTree, pssMegabytes, readProc, renderers, statFields, threadCpuSeconds };
