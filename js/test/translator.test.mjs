// Translator: a text fed in chunks gives velkor-filter's translation of the whole, wherever the chunks end,
// inside a word, a UTF-8 sequence or a UTF-16 pair.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Translator } from "velkor";
import { describeWay, filterOutput, mixedText, utf8, ways } from "./support.mjs";

const short = "The GIRL's friendé 😀girl mad\uD83D\uDE00MAD café I drubnik, dizzika";

const joinBytes = (pieces) => Uint8Array.from(pieces.flatMap((piece) => [...piece]));

// Each text cut into three chunks at every pair of places.
function* cuts(length) {
  for (let first = 0; first <= length; ++first)
    for (let second = first; second <= length; ++second) yield [first, second];
}

test("Translator: a string cut into three chunks anywhere, halves of UTF-16 pairs included", () => {
  for (const way of ways) {
    const expected = new TextDecoder("utf-8", { ignoreBOM: true }).decode(filterOutput(way.args, utf8(short)));
    for (const [first, second] of cuts(short.length)) {
      const translator = new Translator(way.options);
      const pieces = [short.slice(0, first), short.slice(first, second), short.slice(second)].map((chunk) => {
        const piece = translator.feed(chunk);
        assert.equal(typeof piece, "string");
        return piece;
      });
      assert.equal(pieces.join("") + translator.finish(), expected, `cut at ${first} and ${second}, ${describeWay(way)}`);
    }
  }
});

test("Translator: bytes cut into three chunks anywhere, inside UTF-8 sequences included", () => {
  const bytes = utf8(short);
  for (const way of ways) {
    const expected = filterOutput(way.args, bytes);
    for (const [first, second] of cuts(bytes.length)) {
      const translator = new Translator(way.options);
      const pieces = [bytes.subarray(0, first), bytes.subarray(first, second), bytes.subarray(second)].map((chunk) =>
        translator.feed(chunk),
      );
      const last = translator.finish();
      assert.ok(last instanceof Uint8Array);
      assert.deepEqual(joinBytes([...pieces, last]), expected, `cut at ${first} and ${second}, ${describeWay(way)}`);
    }
  }
});

test("Translator: a long text in chunks of many sizes, one character at a time included", () => {
  const text = mixedText(300_000);
  for (const way of ways) {
    const expected = new TextDecoder("utf-8", { ignoreBOM: true }).decode(filterOutput(way.args, utf8(text)));
    for (const size of [1, 7, 4096, 1 << 20]) {
      const translator = new Translator(way.options);
      const pieces = [];
      for (let at = 0; at < text.length; at += size) pieces.push(translator.feed(text.slice(at, at + size)));
      pieces.push(translator.finish());
      assert.equal(pieces.join(""), expected, `chunks of ${size}, ${describeWay(way)}`);
    }
  }
});

test("Translator: a word is held back until the chunk that ends it", () => {
  const translator = new Translator();
  assert.equal(translator.feed("The gi"), "The ");
  assert.equal(translator.feed("rl"), "");
  assert.equal(translator.feed("'s "), "dizzika's ");
  assert.equal(translator.finish(), "");
});

test("Translator: a half pair left at the end becomes U+FFFD, as TextEncoder makes it", () => {
  const translator = new Translator();
  assert.equal(translator.feed("girl \uD83D"), "dizzika ");
  assert.equal(translator.finish(), "\uFFFD");
});

test("Translator: nothing fed gives an empty string, empty chunks give empty translations", () => {
  assert.equal(new Translator().finish(), "");
  const strings = new Translator();
  assert.equal(strings.feed(""), "");
  assert.equal(strings.finish(), "");
  const bytes = new Translator();
  assert.deepEqual(bytes.feed(new Uint8Array(0)), new Uint8Array(0));
  assert.deepEqual(bytes.finish(), new Uint8Array(0));
});

// As libvelkor's translator and Python's do: finish() ends the text, and what is fed next is a new one, of
// either kind, that nothing of the last one runs into: neither a word nor half a UTF-16 pair.
test("Translator: after finish() the same translator starts a new text", () => {
  const translator = new Translator();
  assert.equal(translator.feed("The gi"), "The ");
  assert.equal(translator.finish(), "gi");
  assert.equal(translator.feed("rl "), "rl ");
  assert.equal(translator.feed("friend \uD83D"), "drubnik ");
  assert.equal(translator.finish(), "\uFFFD");
  assert.deepEqual(translator.feed(utf8("\uDE00 girl")), utf8("\uFFFD "));
  assert.deepEqual(translator.finish(), utf8("dizzika"));
  assert.equal(translator.finish(), "", "an empty text after a text of bytes gives a string");

  const back = new Translator({ toEnglish: true, classic: true });
  for (const round of [1, 2])
    assert.equal(back.feed("The DIZZIKA") + back.finish(), "The Girl", `text ${round} keeps the options`);
});
