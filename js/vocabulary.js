// Vocabularies of one's own, on libvelkor's C API. This file follows api.js in the same ES module and uses its
// names; api.js asks vocabularyHandle() for the vocabulary option of translate() and Translator.

const VELKOR_ERROR_VOCABULARY = -4;
// A velkor_vocabulary_error: its line (a size_t) and its reason (a pointer), four bytes each in wasm32.
const sizeofVocabularyError = 2 * sizeofSize;

/** A vocabulary's text or pairs that are not well formed: `line` is the bad line (or pair), from 1. */
export class VocabularyError extends Error {
  constructor(message, line, reason) {
    super(message);
    this.name = "VocabularyError";
    this.line = line;
    this.reason = reason;
  }
}

const unreachedVocabularies = new FinalizationRegistry((handle) => Module._velkor_vocabulary_free(handle));

// The handle of a Vocabulary that is not freed, for vocabularyHandle(): set by the class, whose private names
// only its own body reaches.
let openVocabulary;

// What Vocabulary's constructor is given, instead of a text, with the handle of a vocabulary made already.
const madeAlready = Symbol("a vocabulary made already");

// Runs `make(resultAddress, errorAddress)`, a call of the C API that makes a vocabulary, and gives the handle of
// the vocabulary it made; `place` names a line of a text or a pair of pairs in the error.
function madeVocabulary(place, make) {
  const results = reserve(sizeofSize + sizeofVocabularyError);
  const errorAddress = results + sizeofSize;
  const status = make(results, errorAddress);
  const memory = new DataView(heap().buffer);
  if (status === VELKOR_ERROR_VOCABULARY) {
    const line = memory.getUint32(errorAddress, true);
    const reason = cString(memory.getUint32(errorAddress + sizeofSize, true));
    throw new VocabularyError(`velkor: ${place} ${line}: ${reason}`, line, reason);
  }
  check(status);
  return memory.getUint32(results, true);
}

// `size` bytes of the module's memory for `use(address)`, released when it returns.
function withBlock(size, use) {
  const address = Module._malloc(Math.max(size, 1));
  if (address === 0) throw outOfMemory();
  try {
    return use(address);
  } finally {
    Module._free(address);
  }
}

function textBytes(text, what) {
  if (typeof text === "string") return encoder.encode(text);
  if (isBytes(text)) return text;
  throw new TypeError(`velkor: ${what} takes a string or a Uint8Array, not ${describe(text)}`);
}

/**
 * A vocabulary of one's own, from the text of a vocabulary file (a string or its bytes): one pair a line,
 * FROM<TAB>TO. It lives in the WebAssembly module's memory until free(), or until the garbage collector finds
 * it unreachable; translators made with it hold it as long as they need it.
 */
export class Vocabulary {
  #handle;

  constructor(text, handle) {
    if (text === madeAlready) {
      this.#handle = handle;
    } else {
      const bytes = textBytes(text, "new Vocabulary()");
      this.#handle = withBlock(bytes.length, (address) => {
        heap().set(bytes, address);
        return madeVocabulary("line", (result, error) =>
          Module._velkor_vocabulary_parse(address, bytes.length, result, error),
        );
      });
    }
    unreachedVocabularies.register(this, this.#handle, this);
  }

  /** A vocabulary from [from, to] pairs of strings or Uint8Arrays, such as Object.entries() gives. */
  static fromPairs(pairs) {
    if (pairs === null || typeof pairs?.[Symbol.iterator] !== "function")
      throw new TypeError(`velkor: Vocabulary.fromPairs() takes an iterable of [from, to] pairs, not ${describe(pairs)}`);
    const sides = [];
    // The most bytes the sides take: a string's UTF-8 is written straight into the module's memory.
    let most = 0;
    for (const pair of pairs) {
      const number = sides.length / 2 + 1;
      if (!Array.isArray(pair) || pair.length !== 2)
        throw new TypeError(`velkor: pair ${number} must be an array [from, to], not ${describe(pair)}`);
      for (const side of pair) {
        if (typeof side === "string") most += side.length * mostBytesPerUnit;
        else if (isBytes(side)) most += side.length;
        else throw new TypeError(`velkor: pair ${number} takes a string or a Uint8Array, not ${describe(side)}`);
        sides.push(side);
      }
    }
    const count = sides.length / 2;
    const tablesSize = 4 * count * sizeofSize;
    const handle = withBlock(tablesSize + most, (address) => {
      // Four tables of `count` words (the keys' addresses and sizes, the values' addresses and sizes), then
      // the bytes of every side. The module's memory does not grow until they are written.
      const memory = heap();
      const tables = new Uint32Array(memory.buffer, address, 4 * count);
      let at = address + tablesSize;
      sides.forEach((side, index) => {
        const size =
          typeof side === "string"
            ? encoder.encodeInto(side, memory.subarray(at, at + side.length * mostBytesPerUnit)).written
            : (memory.set(side, at), side.length);
        const table = 2 * (index & 1);
        tables[table * count + (index >> 1)] = at;
        tables[(table + 1) * count + (index >> 1)] = size;
        at += size;
      });
      const table = (index) => address + index * count * sizeofSize;
      return madeVocabulary("pair", (result, error) =>
        Module._velkor_vocabulary_from_pairs(count, table(0), table(1), table(2), table(3), result, error),
      );
    });
    return new Vocabulary(madeAlready, handle);
  }

  /** The number of pairs. */
  get size() {
    return Module._velkor_vocabulary_pair_count(this.#open());
  }

  /** Its pairs, [from, to], in the file's order. */
  *[Symbol.iterator]() {
    const handle = this.#open();
    const count = Module._velkor_vocabulary_pair_count(handle);
    for (let row = 0; row < count; ++row) {
      const results = reserve(4 * sizeofSize);
      check(Module._velkor_vocabulary_entry(this.#open(), row, results, results + sizeofSize,
        results + 2 * sizeofSize, results + 3 * sizeofSize));
      const words = new DataView(heap().buffer);
      const side = (index) => {
        const at = words.getUint32(results + 2 * index * sizeofSize, true);
        return decoder.decode(heap().subarray(at, at + words.getUint32(results + (2 * index + 1) * sizeofSize, true)));
      };
      yield [side(0), side(1)];
    }
  }

  /** Releases its memory in the WebAssembly module now; translators made with it keep working. */
  free() {
    if (this.#handle === 0) return;
    unreachedVocabularies.unregister(this);
    Module._velkor_vocabulary_free(this.#handle);
    this.#handle = 0;
  }

  #open() {
    if (this.#handle === 0) throw new Error("velkor: this Vocabulary is freed");
    return this.#handle;
  }

  static {
    openVocabulary = (vocabulary) => vocabulary.#open();
  }
}

// The handle of translate()'s and Translator's vocabulary option, 0 for none (the built-in table).
function vocabularyHandle(vocabulary, classic) {
  if (vocabulary === undefined || vocabulary === null) return 0;
  if (!(vocabulary instanceof Vocabulary))
    throw new TypeError(`velkor: the option vocabulary must be a Vocabulary, not ${describe(vocabulary)}`);
  if (classic)
    throw new TypeError("velkor: the classic rules take no vocabulary: they are the velkor program's, on its own table");
  return openVocabulary(vocabulary);
}
