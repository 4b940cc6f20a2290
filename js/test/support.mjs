// What the package's tests share: the built velkor-filter, the reference for every translation, and the four
// ways to translate, each with its velkor-filter options.
import { spawnSync } from "node:child_process";

import { drawnText } from "./drawn_text.mjs";

const filter = process.env.VELKOR_FILTER;
if (!filter) throw new Error("set VELKOR_FILTER to the built velkor-filter");

export const ways = [
  { options: {}, args: [] },
  { options: { toEnglish: true }, args: ["-n"] },
  { options: { classic: true }, args: ["-c"] },
  { options: { toEnglish: true, classic: true }, args: ["-n", "-c"] },
];

export const describeWay = ({ args }) => (args.length === 0 ? "no options" : args.join(" "));

// velkor-filter run on the bytes `input` with the command-line arguments `args`: its status, its standard
// output's bytes and its standard error's text.
export function filterRun(args, input) {
  const run = spawnSync(filter, args, { input, maxBuffer: 1 << 30 });
  if (run.error) throw run.error;
  const stdout = new Uint8Array(run.stdout.buffer, run.stdout.byteOffset, run.stdout.length);
  return { status: run.status, stdout, stderr: run.stderr.toString() };
}

// velkor-filter's output for the bytes `input`, with the command-line arguments `args`.
export function filterOutput(args, input) {
  const { status, stdout, stderr } = filterRun(args, input);
  if (status !== 0) throw new Error(`velkor-filter ${args.join(" ")} failed: ${stderr}`);
  return stdout;
}

export const utf8 = (text) => new TextEncoder().encode(text);

// A text of about `length` UTF-16 units, the same at every run, of known and unknown words of both
// languages in every case, accents, characters outside the BMP, digits and punctuation.
export function mixedText(length, seed = 7) {
  const words = [
    "girl", "Girls", "FRIENDS", "policeman", "laughed", "The", "mad", "I", "a", "xylophone", "qUICK",
    "dizzika", "Drubniks", "SMIRROKED", "mirrovik", "appy", "polly", "loggy", "café", "naïve", "ÉCOLE",
    "Straße", "日本", "😀", "girl😀friend", "don't", "2026", "e-mail", "\u{1F468}\u200D\u{1F469}",
  ];
  const separators = [" ", " ", ", ", ". ", "\n", "\t", " — ", "!\r\n", "😀"];
  return drawnText({ words, separators, seed, measure: (part) => part.length, longEnough: (size) => size >= length });
}
