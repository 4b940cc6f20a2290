// translate() against velkor-filter: for every text and every way, the string's translation is the
// translation of its UTF-8, and the bytes' translation is velkor-filter's output byte for byte.
import assert from "node:assert/strict";
import { test } from "node:test";
import { runInNewContext } from "node:vm";
import { translate } from "velkor";
import { describeWay, filterOutput, mixedText, utf8, ways } from "./support.mjs";

const allBytes = Uint8Array.from({ length: 256 }, (_, b) => b);

const texts = {
  "empty": "",
  "prose": "The girl's friends laughed at the policeman.\n",
  "Velkor prose": "The dizzika's drubniks smirroked at the mirrovik.\n",
  "capitals": "GIRL Girl girl gIRL GiRl I A MAD Mad mad DIZZIKA Dizzika dIZZIKA X",
  "accents": "café girlé égirl naïve friend Straße ÉCOLE garçon manœuvre girl",
  "other scripts": "日本 girl ελληνικά friend русский 😀girl😀 \u{1F468}\u200D\u{1F469} mad",
  "byte order mark first": "\uFEFFgirl friend",
  "lone halves of UTF-16 pairs": "\uD83D girl \uDE00friend\uD800",
  "every code point below 256": String.fromCharCode(...allBytes),
  "a word longer than any key": `${"girl".repeat(40)} girl ${"X".repeat(5000)} friend`,
  "words at the edges": "girl",
  "punctuation only": "!?., \n\t\r\n-- 123 4.5e6",
  "longer than a piece, pairs across every cut": mixedText(3_500_000),
};

for (const [name, text] of Object.entries(texts)) {
  test(`translate: ${name}`, () => {
    for (const way of ways) {
      const expected = filterOutput(way.args, utf8(text));
      assert.deepEqual(utf8(translate(text, way.options)), expected, `string, ${describeWay(way)}`);
      const bytes = translate(utf8(text), way.options);
      assert.ok(bytes instanceof Uint8Array && !Buffer.isBuffer(bytes), "bytes give a plain Uint8Array");
      assert.deepEqual(bytes, expected, `bytes, ${describeWay(way)}`);
    }
  });
}

test("translate: every byte value, alone and inside words, as bytes", () => {
  // Each byte inside "girl", after it, and between two words.
  const text = Uint8Array.from([...allBytes].flatMap((b) => [...utf8("gi"), b, ...utf8("rl"), b, ...utf8("girl")]));
  for (const input of [allBytes, text])
    for (const way of ways)
      assert.deepEqual(translate(input, way.options), filterOutput(way.args, input), describeWay(way));
});

test("translate: a string's translation is a string, a Buffer's a Uint8Array, and the input stays as it was", () => {
  assert.equal(translate("The girl"), "The dizzika");
  const input = Buffer.from("The girl");
  const output = translate(input);
  assert.deepEqual(output, utf8("The dizzika"));
  assert.equal(input.toString(), "The girl");
  const view = utf8("xx girl xx").subarray(3, 7);
  assert.deepEqual(translate(view), utf8("dizzika"), "a view into a larger buffer translates its own bytes only");
  const foreign = runInNewContext("Uint8Array.from('girl', (letter) => letter.charCodeAt(0))");
  assert.deepEqual(translate(foreign), utf8("dizzika"), "a Uint8Array of another realm is bytes too");
});

test("translate: bytes give a buffer of the translation's own length, however long and however it grew", () => {
  const cases = {
    "empty": new Uint8Array(0),
    "shorter than its text": utf8("The dizzika's drubniks\n".repeat(3)),
    "longer than its text": utf8("girl\n".repeat(10)),
    "prose of several pieces": utf8(mixedText(1_500_000)),
    "far longer than its text, over several pieces": utf8("girl i ".repeat(300_000)),
  };
  for (const [name, input] of Object.entries(cases)) {
    for (const way of ways) {
      const output = translate(input, way.options);
      assert.deepEqual(output, filterOutput(way.args, input), `${name}, ${describeWay(way)}`);
      assert.equal(output.byteOffset, 0, `${name}, ${describeWay(way)}`);
      assert.equal(output.buffer.byteLength, output.length, `${name}, ${describeWay(way)}`);
    }
  }
});
