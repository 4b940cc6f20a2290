/** How to translate: from English into Velkor (the default) or back, and under which rules. */
export interface TranslateOptions {
  /** Translate from Velkor into English. */
  toEnglish?: boolean;
  /** The classic rules of the velkor program, instead of the pipeline rules of velkor-filter. */
  classic?: boolean;
  /**
   * A vocabulary of one's own in place of the built-in table, under the pipeline rules (as velkor-filter -f
   * does); toEnglish reverses its pairs. The classic rules take none: with classic, it is a TypeError.
   */
  vocabulary?: Vocabulary | null;
}

/**
 * A vocabulary of one's own, from the text of a vocabulary file, a string or its bytes: one pair a line,
 * FROM<TAB>TO; empty lines and lines starting with "#" are skipped, a carriage return before a line end is
 * dropped. A bad line is a VocabularyError. It lives in the WebAssembly module's memory until free(), or
 * until the garbage collector finds it unreachable; translators made with it keep working after either.
 */
export class Vocabulary implements Iterable<[from: string, to: string]> {
  constructor(text: string | Uint8Array);
  /** A vocabulary from [from, to] pairs (Object.entries() of an object, a Map); a bad pair is a VocabularyError. */
  static fromPairs(pairs: Iterable<[from: string | Uint8Array, to: string | Uint8Array]>): Vocabulary;
  /** The number of pairs. */
  readonly size: number;
  /** The pairs, [from, to], in the file's order. */
  [Symbol.iterator](): Iterator<[from: string, to: string]>;
  free(): void;
}

/** A vocabulary's text or pairs that are not well formed. */
export class VocabularyError extends Error {
  /** The bad line's number, or the bad pair's for Vocabulary.fromPairs, from 1. */
  readonly line: number;
  /** What is wrong, in a few words, such as "no tab". */
  readonly reason: string;
}

/**
 * The translation of a whole text: a string gives a string, a Uint8Array its bytes, in a buffer of their own
 * length. A string's lone surrogate becomes U+FFFD, as TextEncoder makes it.
 */
export function translate(text: string, options?: TranslateOptions): string;
export function translate(text: Uint8Array, options?: TranslateOptions): Uint8Array;
export function translate(text: string | Uint8Array, options?: TranslateOptions): string | Uint8Array;

/**
 * Translates a text given in chunks, all strings or all Uint8Arrays: each feed() gives the translation so far,
 * of the same kind, and finish() the rest, after which it starts a new text. free() releases its memory in
 * the WebAssembly module, and so does the garbage collector once it is unreachable.
 */
export class Translator {
  constructor(options?: TranslateOptions);
  feed(chunk: string): string;
  feed(chunk: Uint8Array): Uint8Array;
  feed(chunk: string | Uint8Array): string | Uint8Array;
  /** The rest of the translation, as the chunks were, ending the text; an empty string when nothing was fed. */
  finish(): string | Uint8Array;
  free(): void;
}

/** The vocabulary's word pairs, [english, velkor], in the order of its table. */
export function vocabulary(): Array<[english: string, velkor: string]>;

/** The library's version, as "MAJOR.MINOR.PATCH". */
export const version: string;
