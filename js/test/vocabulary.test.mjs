// vocabulary() and version against velkor-filter's listing and version, and the package's own version.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";
import { version, vocabulary } from "velkor";
import { filterOutput } from "./support.mjs";

const decode = (bytes) => new TextDecoder().decode(bytes);

test("vocabulary: velkor-filter's pairs, in its order", () => {
  const listed = decode(filterOutput(["-l"], new Uint8Array(0)))
    .split("\n")
    .filter((line) => line !== "")
    .map((line) => line.split("\t"));
  const pairs = vocabulary();
  assert.equal(pairs.length, 563);
  assert.deepEqual(pairs, listed);
});

test("vocabulary: each call gives its own copy", () => {
  const first = vocabulary();
  first[0][0] = "changed";
  first.pop();
  assert.equal(vocabulary().length, 563);
  assert.notEqual(vocabulary()[0][0], "changed");
});

test("version: the library's, velkor-filter's and the package's are one", () => {
  assert.match(version, /^\d+\.\d+\.\d+$/);
  assert.equal(decode(filterOutput(["-V"], new Uint8Array(0))).trim(), `velkor-filter ${version}`);
  const manifest = createRequire(import.meta.url).resolve("velkor/package.json");
  assert.equal(JSON.parse(readFileSync(manifest, "utf8")).version, version);
});
