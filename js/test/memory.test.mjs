// The memory of translators left unfinished goes back to the WebAssembly module once they are unreachable.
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
const { Translator } = await import("velkor");

// V8's gc(), which a context made after the flag is set has.
setFlagsFromString("--expose-gc");
const collectGarbage = runInNewContext("gc");

test("Translator: many left unfinished are freed by the garbage collector", async () => {
  const round = () => {
    for (let k = 0; k < 100_000; ++k) new Translator().feed("friend gir");
  };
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
  const grown = grownBytes - before;
  // Unfreed, the million translators of these rounds would take some 50 MB.
  assert.ok(grown < 16 << 20, `the module's memory grew by ${grown} bytes over a million unreachable translators`);
});
