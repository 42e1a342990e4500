// Makes Node's modules see into archives, and gives them the runtime's module. Runs once on each
// thread, before any application code, as the body of a function of (process, require, asar):
// Node's internal `require`, and what support.js returned.
'use strict';

const path = require('path');
const { BuiltinModule, internalBinding } = require('internal/bootstrap/realm');
const { Module } = require('internal/modules/cjs/loader');
const { isMainThread } = internalBinding('worker');
const { inBrowserProcess, resourcesPath } = process._linkedBinding('ostrel_common_asar');

const evaluateAgain = (id) => new BuiltinModule(id).compileForInternalLoader();

// Loading a module only to patch it would slow every start.
function whenLoaded(id, patch) {
  const builtin = BuiltinModule.map.get(id);
  if (builtin.loaded) return patch(builtin.exports);
  builtin.compileForInternalLoader = () => {
    delete builtin.compileForInternalLoader;
    patch(builtin.compileForInternalLoader());
    return builtin.exports;
  };
}

function addBuiltin(id, createExports) {
  const builtin = new BuiltinModule(id);
  builtin.compileForInternalLoader = () => {
    if (!builtin.loaded) Object.assign(builtin, { exports: createExports(), loaded: true });
    return builtin.exports;
  };
  // Node reads every export for `require` too, which would load what the exports load lazily.
  // `import` still does, through the facade.
  builtin.compileForPublicLoader = () => {
    builtin.compileForInternalLoader();
    builtin.exportKeys ??= Object.keys(builtin.exports);
    return builtin.exports;
  };
  BuiltinModule.map.set(id, builtin);
  BuiltinModule.allowRequireByUsers(id);
}

// `fork` starts our executable, which would run the application again instead of the module.
const forkingNode = (fork) => (modulePath, args, options) => {
  if (typeof args === 'object' && args !== null && !Array.isArray(args)) [args, options] = [[], args];
  if ((options?.execPath ?? process.execPath) !== process.execPath) return fork(modulePath, args, options);
  return fork(modulePath, args, { ...options, execArgv: ['--type=node', ...(options?.execArgv ?? [])] });
};

// Node starts each worker thread afresh. A script of the executable's, preloaded, runs this file there
// too, and so teaches the worker's own workers as well.
const WORKER_PRELOAD = '_lumeth_worker_thread';

// A worker without `execArgv` would take the options of the process rather than those of its parent.
function withPreload(options) {
  const execArgv = options?.execArgv ?? process.execArgv;
  if (!Array.isArray(execArgv)) return options;
  const preloads = execArgv.some((argument, i) =>
    argument === WORKER_PRELOAD && execArgv[i - 1] === '--require');
  return { ...options, execArgv: preloads ? execArgv : [...execArgv, '--require', WORKER_PRELOAD] };
}

let Worker;
whenLoaded('internal/worker', (exports) => {
  Worker = class extends exports.Worker {
    constructor(filename, options) {
      super(filename, withPreload(options));
    }
  };
  Object.defineProperty(Worker, 'name', { value: 'Worker' });
  exports.Worker = Worker;
});
// A worker thread has loaded it already.
whenLoaded('worker_threads', (exports) => (exports.Worker = Worker));

// `require('lumeth')` and `import` of it give the same object. Off the main thread its members only
// say where they are to be had.
if (inBrowserProcess) {
  if (!isMainThread) process.resourcesPath = resourcesPath;
  addBuiltin('lumeth', () =>
    Module._load(path.join(resourcesPath, 'lumeth.asar/browser/lumeth.js'))(isMainThread));
}

let originalPromises;
whenLoaded('internal/fs/promises', ({ exports }) => {
  originalPromises = { ...exports };
  asar.wrapPromisesWithAsar(exports);
});

// Streams and promises live in modules of their own, which a second `fs` would share.
addBuiltin('original-fs', () => {
  const fs = evaluateAgain('fs');
  require('internal/fs/promises');
  Object.defineProperty(fs, 'promises', { value: originalPromises });
  for (const name of ['createReadStream', 'createWriteStream']) {
    const create = fs[name];
    fs[name] = (file, options) => {
      if (typeof options === 'string') options = { encoding: options };
      return create(file, options?.fd === undefined ? { fs, ...options } : options);
    };
  }
  return fs;
});

// Recursive removal must take an archive for the file it is, so it gets the plain functions.
require('internal/fs/rimraf');
asar.wrapFsWithAsar(require('fs'));
whenLoaded('child_process', (childProcess) => {
  asar.wrapChildProcessWithAsar(childProcess);
  childProcess.fork = forkingNode(childProcess.fork);
});
asar.wrapLoaderWithAsar(internalBinding('fs'));
// Plain npm builds add-ons for the machine's Node, whose module version differs. The error names
// the add-on by the path that was asked for, not that of its copy.
const { dlopen } = process;
const MODULE_VERSIONS = /NODE_MODULE_VERSION (\d+)\.[^]*NODE_MODULE_VERSION (\d+)\./;
process.dlopen = function (module, filename, ...rest) {
  try {
    return dlopen.call(this, module, filename, ...rest);
  } catch (error) {
    const [, built, needed] = MODULE_VERSIONS.exec(error.message) ?? [];
    if (!built) throw error;
    throw Object.assign(new Error(`${filename} was built for Node's module version ${built}, and ` +
      `the runtime's Node ${process.versions.node} has ${needed}: install the application's ` +
      'packages with tools/npm, which builds them for it'), { code: error.code });
  }
};
asar.wrapDirBindingWithAsar(internalBinding('fs_dir'));

// The CommonJS loader took its copies of the binding's functions while Node bootstrapped.
const packageReader = require('internal/modules/package_json_reader');
Object.assign(packageReader, evaluateAgain('internal/modules/package_json_reader'));
const { emitWarning } = process;
process.emitWarning = () => {}; // The two setters announce themselves as experimental.
Module._stat = asar.wrapModuleStat(Module._stat);
Module._readPackage = packageReader.readPackage;
process.emitWarning = emitWarning;
