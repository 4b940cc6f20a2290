// import takes the package's ES module; require takes its CommonJS module (commonjs.test.cjs).
import assert from "node:assert/strict";
import { test } from "node:test";

test("import: the package's ES module", () => {
  assert.match(import.meta.resolve("velkor"), /\/index\.js$/);
});
