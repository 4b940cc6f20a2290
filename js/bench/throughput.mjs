// The npm package's speed, each figure a ratio to a reference run side by side in the same rounds:
// translate() on bytes against native `velkor-filter -j 1` writing to /dev/null, and translate() on a string
// against the String.prototype.replace over the vocabulary that a JavaScript user would write. The bytes are
// bench/throughput.py's prose, the same bytes that benchmark gives velkor-filter.
//
// What each time includes: translate() in memory none of its start-up (the module is loaded and its
// WebAssembly compiled before), velkor-filter all of its own (a process started, the file read); so a node
// process that loads the module, reads the file and translates it is timed beside them, start-up and all.
//
//   node js/bench/throughput.mjs <the package's index.js> <velkor-filter> [--megabytes 100] [--rounds 5]
import { spawnSync } from "node:child_process";
import { mkdtempSync, openSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { megabytes: { type: "string", default: "100" }, rounds: { type: "string", default: "5" } },
});
if (positionals.length !== 2) {
  console.error("usage: node throughput.mjs <the package's index.js> <velkor-filter> [--megabytes N] [--rounds N]");
  process.exit(2);
}
const [modulePath, filter] = positionals;
const megabytes = Number(values.megabytes);
const rounds = Number(values.rounds);
const moduleUrl = pathToFileURL(resolve(modulePath)).href;
const { translate, vocabulary } = await import(moduleUrl);

// throughput.py's prose of the size asked for, written into `path` by that script itself.
function writeProse(path) {
  const script = fileURLToPath(new URL("../../bench/throughput.py", import.meta.url));
  const made = spawnSync("python3", [script, "--write-prose", path, "--megabytes", String(megabytes)], {
    stdio: "inherit",
  });
  if (made.status !== 0) throw new Error(`${script} did not write the prose`);
  return readFileSync(path);
}

// The first pair of each English word, as the vocabulary has them.
function firstPairs() {
  const pairs = new Map();
  for (const [english, velkor] of vocabulary()) if (!pairs.has(english)) pairs.set(english, velkor);
  return pairs;
}

// A replacement that keeps the case of `word` as velkor-filter keeps it.
function inCaseOf(word, velkor) {
  if (word.length >= 2 && word === word.toUpperCase()) return velkor.toUpperCase();
  return word[0] === word[0].toUpperCase() ? velkor[0].toUpperCase() + velkor.slice(1) : velkor;
}

const escaped = (word) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// What JavaScript word replacers do: a replace over the text for each pair of the vocabulary.
function replaceEachPair() {
  const replacements = [...firstPairs()].map(([english, velkor]) => [
    new RegExp(`\\b${escaped(english)}\\b`, "gi"),
    (word) => inCaseOf(word, velkor),
  ]);
  return (text) => replacements.reduce((result, [pattern, replacement]) => result.replace(pattern, replacement), text);
}

// The best a replace can do: one regular expression of all the vocabulary's words, each match looked up.
function replaceAllPairsAtOnce() {
  const pairs = firstPairs();
  const alternatives = [...pairs.keys()].sort((a, b) => b.length - a.length).map(escaped);
  const pattern = new RegExp(`\\b(?:${alternatives.join("|")})\\b`, "gi");
  return (text) => text.replace(pattern, (word) => inCaseOf(word, pairs.get(word.toLowerCase())));
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const seconds = (run) => {
  const start = process.hrtime.bigint();
  const result = run();
  return { seconds: Number(process.hrtime.bigint() - start) / 1e9, result };
};
const rate = (bytes, time) => `${(bytes / time / 1e6).toFixed(0)} MB/s`;

const folder = mkdtempSync(join(tmpdir(), "velkor-bench-"));
const input = join(folder, "prose.txt");
const bytes = writeProse(input);
const devNull = openSync("/dev/null", "w");

// A whole process, timed from its start to its end, writing to /dev/null.
const wholeProcess = (argv) => {
  const run = seconds(() => spawnSync(argv[0], argv.slice(1), { stdio: ["ignore", devNull, "inherit"] }));
  if (run.result.status !== 0) throw new Error(`${argv.join(" ")} failed`);
  return run.seconds;
};
const inNode = [
  process.execPath,
  "--input-type=module",
  "-e",
  `const { translate } = await import(${JSON.stringify(moduleUrl)});
   const { readFileSync, writeSync } = await import("node:fs");
   writeSync(1, translate(readFileSync(${JSON.stringify(input)})));`,
];

const native = [];
const wasm = [];
const nodeProcess = [];
for (let round = 0; round < rounds; ++round) {
  native.push(wholeProcess([filter, "-j", "1", input]));
  wasm.push(seconds(() => translate(bytes)).seconds);
  nodeProcess.push(wholeProcess(inNode));
}
rmSync(folder, { recursive: true });
const ratio = (reference, measured) => median(reference.map((time, k) => time / measured[k])).toFixed(2);
console.log(
  `bytes, ${megabytes} MB of throughput.py's prose, ${rounds} rounds, ratio to velkor-filter -j 1 (median of rounds):`,
);
console.log(
  `  velkor-filter -j 1 FILE >/dev/null, a whole process, its start-up included: ${rate(bytes.length, median(native))}`,
);
console.log(
  `  translate() in memory, no start-up (module loaded and compiled before): ${rate(bytes.length, median(wasm))},`,
  `ratio ${ratio(native, wasm)}`,
);
console.log(
  `  node loading the module, reading the file, translate(), writing /dev/null, start-up included:`,
  `${rate(bytes.length, median(nodeProcess))}, ratio ${ratio(native, nodeProcess)}`,
);

// A string against the replaces, which are slow: the text's first characters, at most 10 million.
function compareWithReplace(name, replace, characters) {
  const text = new TextDecoder().decode(bytes.subarray(0, Math.min(bytes.length, characters)));
  const strings = [];
  const replaced = [];
  for (let round = 0; round < rounds; ++round) {
    replaced.push(seconds(() => replace(text)).seconds);
    strings.push(seconds(() => translate(text)).seconds);
  }
  console.log(
    `string, ${(text.length / 1e6).toFixed(1)} M characters: translate() ${rate(text.length, median(strings))},`,
    `${name} ${rate(text.length, median(replaced))};`,
    `ratio (median of rounds) ${median(replaced.map((time, k) => time / strings[k])).toFixed(1)}`,
  );
}
compareWithReplace("a replace for each pair", replaceEachPair(), 1e6);
compareWithReplace("one replace of all pairs", replaceAllPairsAtOnce(), 10e6);
