// Gives the module system's modules `module.exports` and relative names. Every other module is
// wrapped so that it hands its body to `exports.require`.
'use strict';

const path = requireNative('path');

// By file, so that "a", "a.js" and "./a" are one module.
const modules = new Map();
const filesByName = new Map();

function normalize(name) {
  const pieces = [];
  for (const piece of name.split(/[/\\]/).map((written) => written.trim())) {
    if (piece === '..' && pieces.length > 0 && pieces.at(-1) !== '..') pieces.pop();
    else if (piece !== '.' && piece !== '') pieces.push(piece);
  }
  return pieces.join('/');
}

// The source map does not tell which of a name's candidates it took, so they are asked for again.
function fileOf(name) {
  if (!filesByName.has(name)) {
    const plain = /\.js$/i.test(name) ? name : `${name}.js`;
    const candidates = [plain, path.append(name, 'index.js'), path.append(name, `${name}.js`)];
    const file = candidates.find((candidate) => path.require(candidate));
    if (!file) return undefined;
    filesByName.set(name, file);
  }
  return filesByName.get(name);
}

function requireFrom(folder, request) {
  if (typeof request !== 'string') throw new TypeError('require needs a name');
  const name = normalize(/^\.\.?([/\\]|$)/.test(request) ? path.append(folder, request) : request);
  const file = fileOf(name);
  const loaded = modules.has(file) || require(name);
  return modules.has(file) ? modules.get(file).exports : loaded;
}

exports.require = (body, exports, name, self) => {
  const file = fileOf(name);
  const module = { id: file, exports };
  modules.set(file, module);
  try {
    body.call(self, (request) => requireFrom(path.dirname(file), request), module, console);
  } catch (error) {
    modules.delete(file);
    throw error;
  }
};
