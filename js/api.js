// The package's API, on libvelkor's C API. This file ends emscripten's script, in the same ES module: `Module`
// is that script's, its WebAssembly already instantiated, since it is compiled from the embedded bytes at load.

// The values of velkor.h's enums.
const VELKOR_ENGLISH_TO_VELKOR = 0;
const VELKOR_VELKOR_TO_ENGLISH = 1;
const VELKOR_RULES_PIPELINE = 0;
const VELKOR_RULES_CLASSIC = 1;
const VELKOR_OK = 0;
const VELKOR_ERROR_MEMORY = -3;

// A text is fed to the library in pieces of at most this many bytes, or UTF-16 units of a string, so that
// the module's memory stays small however long the text is.
const pieceLength = 1 << 18;
// A UTF-16 unit takes at most three bytes of UTF-8 (a pair of them, a character outside the BMP, takes four).
const mostBytesPerUnit = 3;
// The most room a piece's translation may ask for. A vocabulary whose values are much longer than its keys
// asks for much room per byte fed: its translators are fed shorter pieces.
const mostRoom = 16 << 20;
const sizeofSize = 4;

const encoder = new TextEncoder();

const heap = () => Module.HEAPU8;

// The one block of the module's memory that every piece goes through, the input first and its translation
// after it, and the word that velkor_feed() writes the translation's size to. JavaScript runs one call at a
// time, so one block serves every translator.
const scratch = { address: 0, capacity: 0, sizeAddress: Module._malloc(sizeofSize) };

function outOfMemory() {
  return new RangeError("velkor: the WebAssembly module's memory is full");
}

if (scratch.sizeAddress === 0) throw outOfMemory();

function reserve(capacity) {
  if (capacity > scratch.capacity) {
    Module._free(scratch.address);
    scratch.capacity = 0;
    scratch.address = Module._malloc(capacity);
    if (scratch.address === 0) throw outOfMemory();
    scratch.capacity = capacity;
  }
  return scratch.address;
}

function writtenSize() {
  return new DataView(heap().buffer).getUint32(scratch.sizeAddress, true);
}

function check(status) {
  if (status === VELKOR_ERROR_MEMORY) throw outOfMemory();
  if (status !== VELKOR_OK) throw new Error(`velkor: libvelkor failed with status ${status}`);
}

// What a wrong argument is, for an error's message.
function describe(value) {
  const article = (name) => (/^[AEIO]/.test(name) ? `an ${name}` : `a ${name}`);
  if (value === null || value === undefined) return String(value);
  switch (typeof value) {
    case "object":
      return article(value.constructor?.name ?? "Object");
    case "function":
      return "a function";
    case "string":
      return "a string";
    default:
      return `${typeof value} ${String(value)}`;
  }
}

function isBytes(value) {
  // Tells a Uint8Array from any realm, Node's Buffer included, from the other typed arrays.
  return ArrayBuffer.isView(value) && value[Symbol.toStringTag] === "Uint8Array";
}

function settings(options) {
  if (options === undefined) options = {};
  if (typeof options !== "object" || options === null)
    throw new TypeError(`velkor: the options must be an object such as { toEnglish: true }, not ${describe(options)}`);
  const { toEnglish = false, classic = false, vocabulary: own } = options;
  for (const [name, value] of [["toEnglish", toEnglish], ["classic", classic]])
    if (typeof value !== "boolean")
      throw new TypeError(`velkor: the option ${name} must be true or false, not ${describe(value)}`);
  return {
    direction: toEnglish ? VELKOR_VELKOR_TO_ENGLISH : VELKOR_ENGLISH_TO_VELKOR,
    rules: classic ? VELKOR_RULES_CLASSIC : VELKOR_RULES_PIPELINE,
    vocabulary: vocabularyHandle(own, classic),
  };
}

// Feeds `length` bytes, which `write(address)` puts into the module's memory, to the translator at
// `handle`, and passes their translation to `deliver`, as a view of the module's memory that lasts until
// the next call into the module.
function feedPiece(handle, length, write, deliver) {
  const room = Module._velkor_output_bound(handle, length);
  const input = reserve(length + room);
  const inputLength = write(input);
  const output = input + length;
  check(Module._velkor_feed(handle, input, inputLength, output, room, scratch.sizeAddress));
  deliver(heap().subarray(output, output + writtenSize()));
}

function finishText(handle, deliver) {
  const room = Module._velkor_output_bound(handle, 0);
  const output = reserve(room);
  check(Module._velkor_finish(handle, output, room, scratch.sizeAddress));
  deliver(heap().subarray(output, output + writtenSize()));
}

// The length of the pieces fed to the translator at `handle`: pieceLength, or less where its output bound for
// that many bytes, unsigned, passes mostRoom; two at the least, which a UTF-16 pair needs.
function pieceLengthOf(handle) {
  let length = pieceLength;
  while (length > 2 && Module._velkor_output_bound(handle, length * mostBytesPerUnit) >>> 0 > mostRoom) length >>= 1;
  return length;
}

function feedBytes(handle, bytes, deliver) {
  const length = pieceLengthOf(handle);
  for (let at = 0; at < bytes.length; at += length) {
    const piece = bytes.subarray(at, at + length);
    feedPiece(handle, piece.length, (address) => {
      heap().set(piece, address);
      return piece.length;
    }, deliver);
  }
}

const isHighSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdbff;

// Feeds a string that ends on a whole character: no piece ends between the two halves of a UTF-16 pair.
function feedString(handle, text, deliver) {
  const length = pieceLengthOf(handle);
  for (let at = 0; at < text.length; ) {
    let end = Math.min(at + length, text.length);
    if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) --end;
    const piece = text.slice(at, end);
    feedPiece(handle, piece.length * mostBytesPerUnit, (address) => {
      return encoder.encodeInto(piece, heap().subarray(address, address + piece.length * mostBytesPerUnit)).written;
    }, deliver);
    at = end;
  }
}

// Collects the translation of bytes into a buffer as long as the text, and what goes beyond it into pieces of
// their own. The result is a buffer of the translation's own length, so that nothing follows it in `.buffer`:
// the first buffer itself when the translation is as long as the text, as it is when no word of it is known;
// else a copy, while which the translation takes twice its size.
class ByteSink {
  #bytes;
  #filled = 0;
  #beyond = [];
  #beyondLength = 0;

  constructor(inputLength) {
    this.#bytes = new Uint8Array(inputLength);
  }

  deliver = (view) => {
    const fitting = this.#beyond.length === 0 ? Math.min(view.length, this.#bytes.length - this.#filled) : 0;
    this.#bytes.set(view.subarray(0, fitting), this.#filled);
    this.#filled += fitting;
    if (fitting < view.length) {
      this.#beyond.push(view.slice(fitting));
      this.#beyondLength += view.length - fitting;
    }
  };

  take() {
    if (this.#beyond.length === 0)
      return this.#filled === this.#bytes.length ? this.#bytes : this.#bytes.slice(0, this.#filled);
    const bytes = new Uint8Array(this.#filled + this.#beyondLength);
    bytes.set(this.#bytes);
    let at = this.#filled;
    for (const piece of this.#beyond.splice(0)) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }
}

// A byte order mark is text like any other.
const decoder = new TextDecoder("utf-8", { ignoreBOM: true });

// Collects the translation of a string. Each piece decodes alone, which is twice as fast as decoding a
// stream: a string piece ends on a whole character, and the translation of one that the library gives back
// stops there too, or just before a word it holds, which starts after a byte below 0x80.
class StringSink {
  #pieces = [];
  deliver = (view) => {
    if (view.length > 0) this.#pieces.push(decoder.decode(view));
  };
  take() {
    return this.#pieces.join("");
  }
}

function newHandle(options) {
  const { direction, rules, vocabulary: own } = settings(options);
  const handle =
    own === 0
      ? Module._velkor_translator_new(direction, rules)
      : Module._velkor_translator_new_with_vocabulary(own, direction);
  if (handle === 0) throw outOfMemory();
  return handle;
}

const unreachedTranslators = new FinalizationRegistry((handle) => Module._velkor_translator_free(handle));

/** Translates a text given in chunks: each feed() gives the translation so far, finish() the rest. */
export class Translator {
  #handle;
  // "string" or "bytes" from the first chunk on.
  #kind = null;
  // The first half of a UTF-16 pair that ended the last string chunk, whose second half starts the next.
  #highSurrogate = "";

  constructor(options) {
    this.#handle = newHandle(options);
    unreachedTranslators.register(this, this.#handle, this);
  }

  feed(chunk) {
    const kind = typeof chunk === "string" ? "string" : isBytes(chunk) ? "bytes" : null;
    if (kind === null)
      throw new TypeError(`velkor: Translator.feed() takes a string or a Uint8Array, not ${describe(chunk)}`);
    if (this.#kind !== null && kind !== this.#kind)
      throw new TypeError(`velkor: a text fed as ${this.#kind === "string" ? "strings" : "bytes"} goes on as one`);
    const handle = this.#open();
    this.#kind = kind;
    if (kind === "bytes") {
      const sink = new ByteSink(chunk.length);
      feedBytes(handle, chunk, sink.deliver);
      return sink.take();
    }
    let text = this.#highSurrogate + chunk;
    this.#highSurrogate = "";
    if (text.length > 0 && isHighSurrogate(text.charCodeAt(text.length - 1))) {
      this.#highSurrogate = text.slice(-1);
      text = text.slice(0, -1);
    }
    const sink = new StringSink();
    feedString(handle, text, sink.deliver);
    return sink.take();
  }

  /** Ends the text, after which the translator starts a new one; a text of no chunks gives an empty string. */
  finish() {
    const handle = this.#open();
    const sink = this.#kind === "bytes" ? new ByteSink(0) : new StringSink();
    try {
      // A half pair still held has no second half: it becomes U+FFFD, as TextEncoder makes it.
      if (this.#highSurrogate !== "") feedString(handle, this.#highSurrogate, sink.deliver);
      finishText(handle, sink.deliver);
    } catch (error) {
      // A text that could not be ended leaves the library's translator with nothing to go on from.
      this.free();
      throw error;
    }
    this.#kind = null;
    this.#highSurrogate = "";
    return sink.take();
  }

  /** Frees the translator's memory without ending the text; the garbage collector does it otherwise. */
  free() {
    if (this.#handle === 0) return;
    unreachedTranslators.unregister(this);
    Module._velkor_translator_free(this.#handle);
    this.#handle = 0;
  }

  #open() {
    if (this.#handle === 0) throw new Error("velkor: this Translator is freed; make a new one");
    return this.#handle;
  }
}

/** The translation of a whole text: a string gives a string, a Uint8Array its bytes. */
export function translate(text, options) {
  const bytes = isBytes(text);
  if (!bytes && typeof text !== "string")
    throw new TypeError(`velkor: translate() takes a string or a Uint8Array, not ${describe(text)}`);
  const handle = newHandle(options);
  try {
    const sink = bytes ? new ByteSink(text.length) : new StringSink();
    (bytes ? feedBytes : feedString)(handle, text, sink.deliver);
    finishText(handle, sink.deliver);
    return sink.take();
  } finally {
    Module._velkor_translator_free(handle);
  }
}

function cString(address) {
  const memory = heap();
  return decoder.decode(memory.subarray(address, memory.indexOf(0, address)));
}

const pairs = (() => {
  const sides = reserve(2 * sizeofSize);
  const list = [];
  for (let row = 0; row < Module._velkor_vocabulary_size(); ++row) {
    check(Module._velkor_vocabulary_pair(row, sides, sides + sizeofSize));
    const memory = new DataView(heap().buffer);
    list.push([cString(memory.getUint32(sides, true)), cString(memory.getUint32(sides + sizeofSize, true))]);
  }
  return list;
})();

/** The vocabulary's word pairs, [english, velkor], in the order of its table. */
export function vocabulary() {
  return pairs.map(([english, velkor]) => [english, velkor]);
}

/** libvelkor's version, which is the package's. */
export const version = cString(Module._velkor_version());
