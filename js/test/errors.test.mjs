// What a caller can get wrong: each is a TypeError, or an Error for a translator already ended, with a
// message, and leaves what was right before it working.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Translator, translate } from "velkor";

const notTexts = [
  ["a number", 5],
  ["null", null],
  ["undefined", undefined],
  ["an array of bytes", [103, 105]],
  ["an ArrayBuffer", new ArrayBuffer(4)],
  ["a Uint16Array", new Uint16Array(2)],
  ["a Uint8ClampedArray", new Uint8ClampedArray(2)],
  ["a DataView", new DataView(new ArrayBuffer(2))],
  ["a String object", new String("girl")],
];

const badOptions = [
  ["null", null],
  ["a string", "toEnglish"],
  ["true", true],
  ["toEnglish a number", { toEnglish: 1 }],
  ["toEnglish null", { toEnglish: null }],
  ["classic a string", { classic: "yes" }],
  ["classic a Boolean object", { classic: new Boolean(true) }],
];

const typeError = (pattern) => (error) => error instanceof TypeError && pattern.test(error.message);

test("translate: anything but a string or a Uint8Array is a TypeError", () => {
  for (const [name, value] of notTexts) assert.throws(() => translate(value), typeError(/string or a Uint8Array/), name);
});

test("translate and Translator: options that are not an object of booleans are a TypeError", () => {
  for (const [name, options] of badOptions) {
    assert.throws(() => translate("girl", options), typeError(/option/), `translate, ${name}`);
    assert.throws(() => new Translator(options), typeError(/option/), `Translator, ${name}`);
  }
  assert.equal(translate("girl", undefined), "dizzika", "undefined options are the defaults");
  assert.equal(translate("girl", { toEnglish: undefined, classic: false }), "dizzika");
});

test("Translator: a chunk that is not a string or a Uint8Array is a TypeError", () => {
  for (const [name, value] of notTexts)
    assert.throws(() => new Translator().feed(value), typeError(/string or a Uint8Array/), name);
});

test("Translator: bytes after strings, or strings after bytes, are a TypeError, and the text goes on", () => {
  const strings = new Translator();
  assert.equal(strings.feed("The gi"), "The ");
  assert.throws(() => strings.feed(new TextEncoder().encode("rl")), typeError(/fed as strings/));
  assert.equal(strings.feed("rl "), "dizzika ");
  assert.equal(strings.finish(), "");

  const bytes = new Translator();
  bytes.feed(new Uint8Array(0));
  assert.throws(() => bytes.feed(""), typeError(/fed as bytes/), "an empty chunk sets the kind too");
  assert.deepEqual(bytes.feed(new TextEncoder().encode("girl")), new Uint8Array(0));
  assert.deepEqual(bytes.finish(), new TextEncoder().encode("dizzika"));
});

test("Translator: freed, it refuses more; free() again is harmless", () => {
  const freed = new Translator();
  freed.feed("girl");
  freed.free();
  freed.free();
  assert.throws(() => freed.feed("girl"), /Translator is freed/, "feed");
  assert.throws(() => freed.finish(), /Translator is freed/, "finish");
});
