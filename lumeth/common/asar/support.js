// Serves paths inside archives to Node's file functions. Runs as the body of a function of
// (process, require), with Node's internal `require`, and returns the functions that init.js applies.
'use strict';

const { Buffer } = require('buffer');
const fs = require('fs');
const path = require('path');
const { BigIntStats, Dirent, stringToFlags } = require('internal/fs/utils');
const { fileURLToPath, isURL } = require('internal/url');
const { promisify } = require('internal/util');
const { createArchive } = process._linkedBinding('ostrel_common_asar');

const { constants } = fs;
// The functions from before the wrapping. Copied as descriptors, since reading every export would load
// Node's streams and promises.
const plain = Object.defineProperties({}, Object.getOwnPropertyDescriptors(fs));

// Archives

const cachedArchives = new Map();

function getOrCreateArchive(asarPath) {
  const file = path.isAbsolute(asarPath) ? asarPath : path.resolve(asarPath);
  const archive = cachedArchives.get(file) ?? createArchive(file);
  if (archive) cachedArchives.set(file, archive);
  return archive;
}

process.on('exit', () => {
  for (const archive of cachedArchives.values()) archive.destroy();
  cachedArchives.clear();
});

// The entry that `file` names, or undefined when it lies in no archive.
function splitPath(file) {
  if (process.noAsar) return undefined;
  if (Buffer.isBuffer(file)) file = file.toString();
  else if (isURL(file) && file.protocol === 'file:') file = fileURLToPath(file);
  if (typeof file !== 'string' || !file.includes('.asar') || file.includes('\0')) return undefined;
  if (file.endsWith('.asar')) return new Entry(file, '');

  const normal = path.normalize(file);
  const end = normal.lastIndexOf('.asar/') + '.asar'.length;
  return end < '.asar'.length ? undefined : new Entry(normal.slice(0, end), normal.slice(end + 1));
}

const systemError = (code, errno, message) => Object.assign(new Error(message), { code, errno });

// A place in an archive, where there may be nothing. The methods throw what `fs` reports.
class Entry {
  constructor(asarPath, filePath) {
    this.asarPath = asarPath;
    this.filePath = filePath;
    this.archive = getOrCreateArchive(asarPath);
  }

  // What a method of the archive answers for this entry; false when there is no archive.
  query(method) {
    return this.archive && this.archive[method](this.filePath);
  }

  demand(method) {
    const answer = this.query(method);
    if (answer !== false) return answer;
    // A listed file that has no information reaches past the end of the archive.
    const cutOff = method !== 'readdir' && this.query('stat').isFile && !this.query('getFileInfo');
    if (!this.archive || cutOff) throw this.invalidArchive();
    throw systemError('ENOENT', -2, `ENOENT, ${this.filePath} not found in ${this.asarPath}`);
  }

  child(name) {
    return new Entry(this.asarPath, `${this.filePath}/${name}`);
  }

  invalidArchive() {
    return new Error(`Invalid package ${this.asarPath}`);
  }

  accessDenied() {
    return systemError('EACCES', -13, `EACCES: permission denied, access '${this.filePath}'`);
  }
}

// The access log

const accessLogs = new Map();

function logAccess({ asarPath, filePath }, offset) {
  if (!process.env.LUMETH_LOG_ASAR_READS) return;
  if (!accessLogs.has(asarPath)) {
    const name = `${path.basename(asarPath, '.asar')}-access-log.txt`;
    const logPath = path.join(require('os').tmpdir(), name);
    const { O_WRONLY, O_APPEND, O_CREAT, O_NOFOLLOW } = constants;
    accessLogs.set(asarPath, plain.openSync(logPath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0o600));
    console.log(`Logging ${asarPath} access to ${logPath}`);
  }
  plain.writeSync(accessLogs.get(asarPath), `${offset}: ${filePath}\n`);
}

// Operations on an entry

const fixedTime = Date.now();
let nextInode = 0;

// As a folder would have them under the usual umask, so that copies get them too.
function modeOf({ isDirectory, isLink, executable }) {
  if (isDirectory) return constants.S_IFDIR | 0o755;
  if (isLink) return constants.S_IFLNK | 0o777;
  return constants.S_IFREG | (executable ? 0o755 : 0o644);
}

function lstat(entry, options) {
  if (options?.throwIfNoEntry === false && entry.archive && !entry.query('stat')) return undefined;
  const found = entry.demand('stat');
  const { size, isFile, isDirectory, isLink } = found;
  const fields = [1, modeOf(found), 1, process.getuid(), process.getgid(), 0, 4096, ++nextInode, size,
    Math.ceil(size / 512)];
  const stats = options?.bigint
    ? new BigIntStats(...fields.map(BigInt), ...Array(4).fill(BigInt(fixedTime) * 1_000_000n))
    : new fs.Stats(...fields, ...Array(4).fill(fixedTime));
  return Object.assign(stats, {
    isFile: () => isFile,
    isDirectory: () => isDirectory,
    isSymbolicLink: () => isLink,
  });
}

function realpath(entry, options) {
  const inner = entry.demand('realpath');
  entry.archive.realPath ??= plain.realpathSync(entry.asarPath);
  return encodeName(path.resolve(entry.archive.realPath, `./${inner}`), options);
}

// A link keeps only its target's path from the root; the answer leads there from the link's folder.
function readlink(entry, options) {
  const stats = entry.demand('stat');
  if (!stats.isLink)
    throw systemError('EINVAL', -22, `EINVAL: invalid argument, readlink '${entry.filePath}'`);
  const parent = path.dirname(entry.filePath);
  const folder = new Entry(entry.asarPath, parent === '.' ? '' : parent);
  return encodeName(path.relative(`/${folder.demand('realpath')}`, `/${entry.demand('readlink')}`), options);
}

function access(entry, mode = constants.F_OK) {
  if (entry.demand('getFileInfo').unpacked) plain.accessSync(entry.demand('copyFileOut'), mode);
  else if (mode & constants.W_OK) throw entry.accessDenied();
}

function readdir(entry, options) {
  const names = [];
  const visit = (folder, prefix) => {
    for (const name of folder.demand('readdir')) {
      const child = folder.child(name);
      const stats = (options?.withFileTypes || options?.recursive) && child.query('stat');
      names.push(options?.withFileTypes
        ? toDirent(folder, encodeName(name, options), stats)
        : encodeName(prefix + name, options));
      if (options?.recursive && stats.isDirectory) visit(child, `${prefix}${name}/`);
    }
  };
  visit(entry, '');
  return names;
}

const direntType = ({ isDirectory, isLink }) =>
  constants[isDirectory ? 'UV_DIRENT_DIR' : isLink ? 'UV_DIRENT_LINK' : 'UV_DIRENT_FILE'];

function toDirent(folder, name, stats) {
  return new Dirent(name, direntType(stats), path.join(folder.asarPath, folder.filePath));
}

// Stands for the handle of an open folder in the binding that Node's `Dir` reads: it answers names
// and types in turn, `bufferSize` at a time, and null at the end.
class DirHandle {
  constructor(folder, encoding) {
    if (folder.demand('stat').isFile)
      throw systemError('ENOTDIR', -20, `ENOTDIR: not a directory, opendir '${folder.filePath}'`);
    this.entries = folder.demand('readdir').flatMap((name) =>
      [encodeName(name, encoding), direntType(folder.child(name).query('stat'))]);
  }

  read(encoding, bufferSize, request) {
    const batch = this.entries.length > 0 ? this.entries.splice(0, 2 * bufferSize) : null;
    if (!request) return batch;
    process.nextTick(() => request.oncomplete(null, batch));
  }

  close(request) {
    if (request) process.nextTick(() => request.oncomplete(null));
  }
}

function getEncoding(options) {
  if (typeof options === 'string') return options;
  if (options !== undefined && typeof options !== 'object') throw new TypeError('Bad arguments');
  return options?.encoding;
}

const decode = (bytes, encoding) => (encoding ? bytes.toString(encoding) : bytes);

function encodeName(name, options) {
  return getEncoding(options) === 'buffer' ? Buffer.from(name) : name;
}

// A packed file takes as many reads as the system needs: one gives at most about 2 GB.
function readPackedSync(entry, { size, offset }, encoding) {
  logAccess(entry, offset);
  const bytes = Buffer.allocUnsafe(size);
  for (let done = 0, count; done < size; done += count) {
    count = plain.readSync(entry.archive.getFd(), bytes, done, size - done, offset + done);
    if (count === 0) throw entry.invalidArchive();
  }
  return decode(bytes, encoding);
}

async function readPacked(entry, { size, offset }, encoding) {
  logAccess(entry, offset);
  const bytes = Buffer.allocUnsafe(size);
  const read = promisify(plain.read);
  for (let done = 0, count; done < size; done += count) {
    ({ bytesRead: count } = await read(entry.archive.getFd(), bytes, done, size - done, offset + done));
    if (count === 0) throw entry.invalidArchive();
  }
  return decode(bytes, encoding);
}

function readFileSync(entry, options) {
  const encoding = getEncoding(options);
  const info = entry.demand('getFileInfo');
  if (info.unpacked) return plain.readFileSync(entry.demand('copyFileOut'), options);
  return readPackedSync(entry, info, encoding);
}

async function readPackedOrNot(entry, options, encoding) {
  const info = entry.demand('getFileInfo');
  if (info.unpacked) return promisify(plain.readFile)(entry.demand('copyFileOut'), options);
  return readPacked(entry, info, encoding);
}

// Bad options throw at once, as they do outside archives.
const readFile = (entry, options) => readPackedOrNot(entry, options, getEncoding(options));

// What is written to the copy of a packed file would be lost.
function pathToOpen(entry, flags) {
  const writes = stringToFlags(flags) & (constants.O_WRONLY | constants.O_RDWR);
  if (writes && !entry.demand('getFileInfo').unpacked) throw entry.accessDenied();
  return entry.demand('copyFileOut');
}

const pathToUse = (entry) => entry.demand('copyFileOut');

// Wrapping

// Replaces `target[name]`. For a path in an archive, at `index` among the arguments, it calls
// `inArchive(entry, otherArguments, callPrevious)`; `callPrevious` takes a path to use instead.
function wrap(target, name, inArchive, index = 0) {
  const previous = target[name];
  function wrapper(...args) {
    const entry = splitPath(args[index]);
    if (!entry) return previous.apply(this, args);
    const callPrevious = (file) => previous.apply(this, Object.assign(args, { [index]: file }));
    return inArchive(entry, args.slice(index + 1), callPrevious);
  }
  target[name] = imitate(previous, wrapper);
}

// Keeps the name and members such as `realpath.native`, and leaves them open to further wrapping.
function imitate(previous, wrapper) {
  for (const key of Reflect.ownKeys(previous)) {
    if (key === 'prototype') continue;
    const member = Object.getOwnPropertyDescriptor(previous, key);
    Object.defineProperty(wrapper, key, { ...member, configurable: true, writable: true });
  }
  return wrapper;
}

const returning = (operation) => (entry, args) => operation(entry, ...args);
const promising = (handler) => async (...args) => handler(...args);

// Hands what `operation` returns, throws or promises to the callback, on a later tick.
const callingBack = (operation) => (entry, args, callPrevious) => {
  const callback = args.pop();
  if (typeof callback !== 'function') return callPrevious(entry.asarPath); // Throws Node's error.
  const succeed = (result) => process.nextTick(callback, null, result);
  const fail = (error) => process.nextTick(callback, error);
  try {
    const result = operation(entry, ...args);
    if (result instanceof Promise) result.then(succeed, fail);
    else succeed(result);
  } catch (error) {
    if (error instanceof TypeError) throw error;
    fail(error);
  }
};

// For functions that hand the path to the system, and so need a real file.
const rewriting = (realPathOf) => (entry, args, callPrevious) => callPrevious(realPathOf(entry, ...args));

const rewritingWithCallback = (realPathOf) => (entry, args, callPrevious) => {
  const callback = args.at(-1);
  if (typeof callback !== 'function') return callPrevious(realPathOf(entry, ...args));
  let file;
  try {
    file = realPathOf(entry, ...args.slice(0, -1));
  } catch (error) {
    return process.nextTick(callback, error);
  }
  return callPrevious(file);
};

const OPERATIONS = Object.entries({ lstat, stat: lstat, realpath, readlink, access, readdir });
const REWRITES = Object.entries({ open: pathToOpen, copyFile: pathToUse });

function wrapFsWithAsar(target) {
  for (const [name, operation] of OPERATIONS) {
    wrap(target, name, callingBack(operation));
    wrap(target, `${name}Sync`, returning(operation));
  }
  for (const [name, realPathOf] of REWRITES) {
    wrap(target, name, rewritingWithCallback(realPathOf));
    wrap(target, `${name}Sync`, rewriting(realPathOf));
  }
  wrap(target.realpath, 'native', callingBack(realpath));
  wrap(target.realpathSync, 'native', returning(realpath));
  wrap(target, 'readFile', callingBack(readFile));
  wrap(target, 'readFileSync', returning(readFileSync));

  const exists = (entry) => entry.query('stat') !== false;
  wrap(target, 'exists', (entry, [callback]) => process.nextTick(callback, exists(entry)));
  wrap(target, 'existsSync', exists);
  target.statSyncNoException = (file) => {
    try {
      return target.statSync(file);
    } catch {
      return false;
    }
  };
}

function wrapPromisesWithAsar(target) {
  for (const [name, operation] of OPERATIONS) wrap(target, name, promising(returning(operation)));
  for (const [name, realPathOf] of REWRITES) wrap(target, name, promising(rewriting(realPathOf)));
  wrap(target, 'readFile', promising(returning(readFile)));
}

function wrapDirBindingWithAsar(binding) {
  wrap(binding, 'opendir', (entry, [encoding, request]) => {
    if (!request) return new DirHandle(entry, encoding);
    let handle;
    try {
      handle = new DirHandle(entry, encoding);
    } catch (error) {
      return process.nextTick(() => request.oncomplete(error));
    }
    process.nextTick(() => request.oncomplete(null, handle));
  });
}

// The system would find an archive where a folder should be, and fail with ENOTDIR.
const MISSING_PROGRAM = '/proc/self/fdinfo/missing';

// A packed program runs from a copy, under its own name. Where the entry is missing, the system is
// asked for a program that never exists, and so reports what it would outside archives.
function spawningCopies(previous, restoreName) {
  return imitate(previous, function (file, ...args) {
    if (!Array.isArray(args[0])) args.unshift([]);
    const [options] = args.splice(1, 1);
    const entry = !options?.shell && splitPath(file);
    if (!entry) return previous.call(this, file, ...args, options);
    const program = entry.query('copyFileOut') || MISSING_PROGRAM;
    return restoreName(previous.call(this, program, ...args, { argv0: file, ...options }), file);
  });
}

function wrapChildProcessWithAsar(target) {
  target.spawn = spawningCopies(target.spawn, (child, file) => Object.assign(child, { spawnfile: file }));
  target.spawnSync = spawningCopies(target.spawnSync, (result, file) => {
    const { error } = result;
    if (error?.path === MISSING_PROGRAM)
      Object.assign(error, { path: file, message: error.message.replace(MISSING_PROGRAM, file) });
    return result;
  });
  wrap(target, 'execFile', rewritingWithCallback(pathToUse));
  wrap(target.execFile, promisify.custom, (entry, args, callPrevious) => {
    return entry.query('copyFileOut') ? callPrevious(pathToUse(entry)) : promising(pathToUse)(entry);
  });
  wrap(target, 'execFileSync', rewriting(pathToUse));

  // `exec` hands its whole command line to `execFile`, which must not take it for a path.
  const withoutAsar = (previous) => imitate(previous, function (...args) {
    const { noAsar } = process;
    process.noAsar = true;
    try {
      return previous.apply(this, args);
    } finally {
      process.noAsar = noAsar;
    }
  });
  target.exec = withoutAsar(target.exec);
  target.exec[promisify.custom] = withoutAsar(target.exec[promisify.custom]);
  target.execSync = withoutAsar(target.execSync);
}

function moduleStat(entry) {
  const stats = entry.query('stat');
  if (!stats) return -34;
  return stats.isDirectory || (stats.isLink && entry.query('readdir')) ? 1 : 0;
}

function wrapModuleStat(previous) {
  return (file) => {
    const entry = splitPath(file);
    return entry ? moduleStat(entry) : previous(file);
  };
}

function wrapLoaderWithAsar(binding) {
  binding.internalModuleStat = wrapModuleStat(binding.internalModuleStat);
  wrap(binding, 'internalModuleReadJSON', (entry) => {
    return entry.query('getFileInfo') ? [readFileSync(entry, 'utf8').replace(/^\uFEFF/, ''), true] : [];
  });
  wrap(process, 'dlopen', rewriting(pathToUse), 1);
}

return {
  wrapFsWithAsar,
  wrapPromisesWithAsar,
  wrapChildProcessWithAsar,
  wrapDirBindingWithAsar,
  wrapLoaderWithAsar,
  wrapModuleStat,
};
