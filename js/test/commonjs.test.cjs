// The package through require(), as a CommonJS program gets it on a Node that cannot require an ES module
// (.ci/js runs this file with --no-experimental-require-module): its CommonJS module, which is the same build
// as its ES module and gives the same translations.
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { test } = require("node:test");
const velkor = require("velkor");

test("require: the package's CommonJS module, with the ES module's API", async () => {
  assert.equal(path.basename(require.resolve("velkor")), "index.cjs");
  const esm = await import("velkor");
  assert.notEqual(velkor.translate, esm.translate, "two modules, one for each way in");
  assert.deepEqual(Object.keys(velkor).sort(), Object.keys(esm).sort());
  assert.equal(velkor.version, esm.version);
  assert.deepEqual(velkor.vocabulary(), esm.vocabulary());
});

test("require: translations are velkor-filter's, whole or in chunks", async () => {
  const { describeWay, filterOutput, mixedText, utf8, ways } = await import("./support.mjs");
  const text = mixedText(600_000);
  for (const way of ways) {
    const expected = filterOutput(way.args, utf8(text));
    assert.deepEqual(utf8(velkor.translate(text, way.options)), expected, `string, ${describeWay(way)}`);
    assert.deepEqual(velkor.translate(utf8(text), way.options), expected, `bytes, ${describeWay(way)}`);
    const translator = new velkor.Translator(way.options);
    const pieces = [];
    for (let at = 0; at < text.length; at += 4099) pieces.push(translator.feed(text.slice(at, at + 4099)));
    pieces.push(translator.finish());
    assert.deepEqual(utf8(pieces.join("")), expected, `in chunks, ${describeWay(way)}`);
  }
});

test("require: a vocabulary of one's own belongs to the module that made it", async () => {
  const esm = await import("velkor");
  const mine = new velkor.Vocabulary("hello\tahoy\ngood night\tfair winds\n");
  assert.equal(velkor.translate("Hello, good night", { vocabulary: mine }), "Ahoy, fair winds");
  // Each module has a memory of its own, in which the other's vocabulary means nothing.
  assert.throws(() => esm.translate("hello", { vocabulary: mine }), TypeError);
  assert.throws(() => new esm.Translator({ vocabulary: mine }), TypeError);
  const bad = (error) => error instanceof velkor.VocabularyError && error.line === 1;
  assert.throws(() => new velkor.Vocabulary("hello ahoy"), bad);
  mine.free();
});
