/** How to translate: from English into Velkor (the default) or back, and under which rules. */
export interface TranslateOptions {
  /** Translate from Velkor into English. */
  toEnglish?: boolean;
  /** The classic rules of the velkor program, instead of the pipeline rules of velkor-filter. */
  classic?: boolean;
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
