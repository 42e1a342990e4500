// The page's end of the format that ostrel/common/api/api_messages.h describes.

const { SharedMemoryWrapper } = require('shared_memory');

const MESSAGE_CLASS = 43 << 16;
const MAX_DEPTH = 100;
const LONE_SURROGATE = /\p{Surrogate}/gu;

exports.OstrelViewHostMsg_Message = MESSAGE_CLASS + 21;
exports.OstrelViewHostMsg_Message_Sync = MESSAGE_CLASS + 26;
exports.OstrelViewHostMsg_Message_Shared = MESSAGE_CLASS + 30;
exports.OstrelViewHostMsg_CallNative = MESSAGE_CLASS + 50;
const OstrelViewMsg_Message_Shared = MESSAGE_CLASS + 39;
const OstrelViewMsg_GuestViewEvent = MESSAGE_CLASS + 61;

function toBase64({ buffer, byteOffset, byteLength }) {
  const bytes = new Uint8Array(buffer, byteOffset, byteLength);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x2000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x2000));
  }
  return btoa(text);
}

function fromBase64(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

const wellFormed = (text) => text.replace(LONE_SURROGATE, '\ufffd');

function readProperty(object, key) {
  try {
    return object[key];
  } catch (error) {
    console.error(error);
    return null;
  }
}

// Copies values by the rules of the browser's own value converter, so that both directions agree.
class Converter {
  binaries = [];
  #path = [];
  #ancestors = new Set();

  // Undefined for what cannot be sent.
  convert(key, value) {
    if (this.#path.length >= MAX_DEPTH) return undefined;
    if (typeof value === 'string') return wellFormed(value);
    if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
    if (typeof value === 'boolean' || value === null) return value;
    if (typeof value !== 'object') return undefined;
    if (value instanceof Date) return value.toJSON();
    if (this.#ancestors.has(value)) return null;

    this.#path.push(key);
    this.#ancestors.add(value);
    const result = this.#convertObject(value);
    this.#ancestors.delete(value);
    this.#path.pop();
    return result;
  }

  #convertObject(object) {
    if (Array.isArray(object)) return this.#convertList(object);
    if (object instanceof ArrayBuffer) object = new Uint8Array(object);
    if (!ArrayBuffer.isView(object)) return this.#convertDictionary(object);
    this.binaries.push([[...this.#path], toBase64(object)]);
    return null;
  }

  #convertList(array) {
    const list = [];
    for (let i = 0; i < array.length; i++) {
      if (i in array) list.push(this.convert(list.length, readProperty(array, i)) ?? null);
    }
    return list;
  }

  #convertDictionary(object) {
    const dictionary = Object.create(null);
    for (const name of Object.keys(object)) {
      const key = wellFormed(name);
      dictionary[key] = this.convert(key, readProperty(object, name));
    }
    return dictionary;
  }
}

exports.write = (type, ...parameters) => {
  const converter = new Converter();
  const values = parameters.map((value, index) => converter.convert(index, value));
  return [type, values, converter.binaries];
};

exports.read = ([type, parameters, binaries]) => {
  for (const [path, base64] of binaries) {
    const key = path.pop();
    path.reduce((parent, name) => parent[name], parameters)[key] = fromBase64(base64);
  }
  if (type === OstrelViewMsg_GuestViewEvent) {
    const [name, guestInstanceId, elementInstanceId, args] = parameters;
    return { guestEvent: { name, guestInstanceId, elementInstanceId, args } };
  }
  if (type === OstrelViewMsg_Message_Shared) {
    return { channel: parameters[0], args: [new SharedMemoryWrapper(parameters[1])] };
  }
  return { channel: parameters[1], args: parameters[2] };
};

exports.fromBase64 = fromBase64;
