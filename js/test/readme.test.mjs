// The package's README, as installed: each line of its JavaScript examples marked `// → "…"` gives that value.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { test } from "node:test";
import * as velkor from "velkor";

const folder = dirname(createRequire(import.meta.url).resolve("velkor/package.json"));
const readme = readFileSync(join(folder, "README.md"), "utf8");
const examples = [...readme.matchAll(/```js\n(.*?)```/gs)].map((match) => match[1]);

test("README: its examples give what they say", () => {
  assert.ok(examples.length > 0, "README.md shows no ```js example");
  for (const example of examples) {
    const checks = [];
    const code = example
      .split("\n")
      .filter((line) => !line.startsWith("import "))
      .map((line) => {
        const marked = line.match(/^(.*); \/\/ → (".*")$/);
        if (!marked) return line;
        checks.push(JSON.parse(marked[2]));
        return `results.push(${marked[1]});`;
      })
      .join("\n");
    const results = [];
    new Function(...Object.keys(velkor), "results", code)(...Object.values(velkor), results);
    assert.deepEqual(results, checks, example);
  }
});
