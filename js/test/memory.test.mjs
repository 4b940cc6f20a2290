// The memory of translators left unfinished, and of vocabularies not freed, goes back to the WebAssembly module
// once they are unreachable, and translate() on bytes takes at its peak no more than twice its translation's size.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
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

// Each text in a process of its own, whose peak resident size is measured before translate() and after.
const peakProbe = `
  import { translate } from "velkor";
  const [unit, options] = JSON.parse(process.argv[1]);
  const pattern = new TextEncoder().encode(unit);
  const input = new Uint8Array(32 << 20);
  for (let at = 0; at < input.length; at += pattern.length) input.set(pattern.subarray(0, input.length - at), at);
  const before = process.resourceUsage().maxRSS * 1024;
  const output = translate(input, options);
  console.log(JSON.stringify({ length: output.length, grown: process.resourceUsage().maxRSS * 1024 - before }));
`;

test("translate: bytes take at most twice the translation's size, once when it is as long as the text", () => {
  const cases = [
    ["prose, translated longer than it is", "The girl's friends laughed at the policeman. ", {}, 2.25],
    ["Velkor prose, translated shorter", "The dizzika's drubniks smirroked. ", { toEnglish: true }, 2.25],
    ["no word known, the translation as long as the text", "dizzika drubnik ", {}, 1.25],
  ];
  for (const [name, unit, options, most] of cases) {
    const run = spawnSync(process.execPath, ["--input-type=module", "-e", peakProbe, JSON.stringify([unit, options])],
      { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const { length, grown } = JSON.parse(run.stdout);
    assert.ok(grown < most * length + (4 << 20), `${name}: ${grown} bytes more at the peak for ${length} translated`);
  }
});
