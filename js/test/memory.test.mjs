// The memory of translators left unfinished, and of vocabularies not freed, goes back to the WebAssembly module
// once they are unreachable.
import assert from "node:assert/strict";
import { test } from "node:test";
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";

// The module's memory never shrinks, and Node counts it in no figure but the whole process's; its growth is
// seen here, where the module asks for more.
let grownBytes = 0;
const grow = WebAssembly.Memory.prototype.grow;
WebAssembly.Memory.prototype.grow = function (pages) {
  grownBytes += pages * 65536;
  return grow.call(this, pages);
};
const { Translator, Vocabulary, translate } = await import("velkor");

// V8's gc(), which a context made after the flag is set has.
setFlagsFromString("--expose-gc");
const collectGarbage = runInNewContext("gc");

// How much the module's memory grows over ten rounds, each followed by a collection, after a first round that
// lets it reach the size a round needs.
async function growthOverRounds(round) {
  const collect = async () => {
    // The registry's callbacks run after the collection, from the event loop.
    for (let pass = 0; pass < 2; ++pass) {
      collectGarbage();
      await new Promise((resolve) => setImmediate(resolve));
    }
  };
  round();
  await collect();
  const before = grownBytes;
  for (let k = 0; k < 10; ++k) {
    round();
    await collect();
  }
  return grownBytes - before;
}

test("Translator: many left unfinished are freed by the garbage collector", async () => {
  const grown = await growthOverRounds(() => {
    for (let k = 0; k < 100_000; ++k) new Translator().feed("friend gir");
  });
  // Unfreed, the million translators of these rounds would take some 50 MB.
  assert.ok(grown < 16 << 20, `the module's memory grew by ${grown} bytes over a million unreachable translators`);
});

test("Vocabulary: many not freed, and translators over them, are freed by the garbage collector", async () => {
  const file = Array.from({ length: 500 }, (_, n) => `word${n}\tvalue${n}\nphrase ${n}\tv\n`).join("");
  const grown = await growthOverRounds(() => {
    for (let k = 0; k < 1000; ++k) {
      const mine = k % 2 ? new Vocabulary(file) : Vocabulary.fromPairs([["word", "value"], ["phrase one", "v"]]);
      new Translator({ vocabulary: mine }).feed("word phrase o");
    }
  });
  // Unfreed, the five thousand vocabularies of a thousand pairs in these rounds would take 80 MB at the least,
  // their bytes alone.
  assert.ok(grown < 16 << 20, `the module's memory grew by ${grown} bytes over ten thousand unreachable vocabularies`);
});

test("Vocabulary: values far longer than their keys do not swell the module's memory", () => {
  // The output bound of a piece grows with the longest value for the shortest key, here a thousand times.
  const mine = new Vocabulary(`x\t${"Y".repeat(1000)}\n`);
  const text = `x ${"zz ".repeat(400_000)}`;
  const before = grownBytes;
  assert.equal(translate(text, { vocabulary: mine }).length, text.length + 999);
  const grown = grownBytes - before;
  // A piece as long as the built-in table's would ask for 768 MB of room.
  assert.ok(grown < 64 << 20, `the module's memory grew by ${grown} bytes for one translation of ${text.length}`);
});
