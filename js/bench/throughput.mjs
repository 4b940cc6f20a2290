// The npm package's speed, each figure a ratio to a reference run side by side in the same rounds:
// translate() on bytes against native `velkor-filter -j 1` writing to /dev/null, and translate() on a string
// against the String.prototype.replace over the vocabulary that a JavaScript user would write.
//
//   node js/bench/throughput.mjs <the package's index.js> <velkor-filter> [--megabytes 100] [--rounds 5]
import { spawnSync } from "node:child_process";
import { mkdtempSync, openSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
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
const { translate, vocabulary } = await import(pathToFileURL(resolve(modulePath)).href);

// English prose: the licence texts every Debian system has, repeated to the size asked for.
function prose(bytes) {
  const folder = "/usr/share/common-licenses";
  const texts = readdirSync(folder)
    .map((name) => join(folder, name))
    .filter((path) => statSync(path).isFile())
    .map((path) => readFileSync(path));
  const text = new Uint8Array(bytes);
  for (let at = 0, k = 0; at < bytes; at += texts[k].length, k = (k + 1) % texts.length)
    text.set(texts[k].subarray(0, bytes - at), at);
  return text;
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

const bytes = prose(megabytes * 1e6);
const folder = mkdtempSync(join(tmpdir(), "velkor-bench-"));
const input = join(folder, "prose.txt");
writeFileSync(input, bytes);
const devNull = openSync("/dev/null", "w");

const native = [];
const wasm = [];
for (let round = 0; round < rounds; ++round) {
  const filterRun = seconds(() => spawnSync(filter, ["-j", "1", input], { stdio: ["ignore", devNull, "inherit"] }));
  if (filterRun.result.status !== 0) throw new Error("velkor-filter failed");
  native.push(filterRun.seconds);
  wasm.push(seconds(() => translate(bytes)).seconds);
}
rmSync(folder, { recursive: true });
console.log(
  `bytes, ${megabytes} MB of prose, ${rounds} rounds: translate() ${rate(bytes.length, median(wasm))},`,
  `velkor-filter -j 1 ${rate(bytes.length, median(native))};`,
  `ratio (median of rounds) ${median(native.map((time, k) => time / wasm[k])).toFixed(2)}`,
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
