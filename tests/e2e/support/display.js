// A virtual display with a window manager, started on first use and ended with this process.
'use strict';

const { spawn } = require('child_process');
const { once } = require('events');

// Starts a program that lasts as long as this process, and answers the first line that it prints.
async function startService(command, args, env) {
  const child = spawn(command, args, {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  process.on('exit', () => child.kill());
  const line = await Promise.race([
    once(child.stdout, 'data'),
    once(child, 'exit').then(() => Promise.reject(new Error(`${command} ended`))),
  ]);
  child.unref();
  child.stdout.unref();
  return String(line).trim();
}

async function startDisplay() {
  const screen = ['-screen', '0', '1280x1024x24'];
  const number = await startService('Xvfb', ['-displayfd', '1', '-noreset', ...screen]);
  await startService('openbox', ['--sm-disable', '--startup', 'echo up'], { DISPLAY: `:${number}` });
  return `:${number}`;
}

let display;
const getDisplay = () => (display ??= startDisplay());

module.exports = { getDisplay, startService };
