// The page test's verdicts, one a line as they come, and velkor-filter's output, which is what the page must
// show: its translation of the same bytes.
import { spawnSync } from "node:child_process";
import { textOf, valueOf } from "./driver.mjs";

// Where two byte strings first differ, with a little of each around it.
export function firstDifference(shown, expected) {
  let at = 0;
  while (at < shown.length && at < expected.length && shown[at] === expected[at]) ++at;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 20), at + 20).toString("utf8"));
  return `${shown.length} bytes shown, ${expected.length} expected; ` +
    `from byte ${at}: ${around(shown)} against ${around(expected)}`;
}

// A text box holds its lines apart with "\n" alone, whatever the text put into it had.
export const inTextBox = (text) => text.replace(/\r\n?/g, "\n");

// How the page shows bytes, a text's or a file's: what is not UTF-8 as U+FFFD, a byte order mark as one more
// character.
export const asShown = (bytes) =>
  typeof bytes === "string" ? bytes : new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);

export class Verdicts {
  #filter;
  #results = [];

  constructor(filter) {
    this.#filter = filter;
  }

  check = (name, passed, detail = "") => {
    this.#results.push(passed);
    console.log(`${passed ? "ok" : "FAIL"} - ${name}${passed || detail === "" ? "" : `: ${detail}`}`);
  };

  #run(flags, input) {
    const bytes = typeof input === "string" ? Buffer.from(input, "utf8") : input;
    return spawnSync(this.#filter, flags, { input: bytes, maxBuffer: 128 * 1024 * 1024 });
  }

  runFilter(flags, input = "") {
    const run = this.#run(flags, input);
    if (run.error || run.status !== 0)
      throw new Error(`${this.#filter} ${flags.join(" ")} failed: ${run.error ?? run.stderr.toString()}`);
    return run.stdout;
  }

  // What velkor-filter says on its error stream when it refuses `flags`, and its exit status.
  refusal(flags) {
    const run = this.#run(flags, "");
    return { status: run.status, said: run.stderr.toString("utf8") };
  }

  // `vocabulary`: the path of a vocabulary file of one's own, or undefined for the built-in table.
  filterOutput(text, direction, rules, vocabulary) {
    const flags = [
      ...(direction === "velkor" ? ["-n"] : []),
      ...(rules === "classic" ? ["-c"] : []),
      ...(vocabulary === undefined ? [] : ["-f", vocabulary]),
    ];
    return this.runFilter(flags, text);
  }

  // Whether the page shows velkor-filter's translation of `text`, a string or a file's bytes, which its input
  // box must hold.
  async checkShown(tab, label, text, direction, rules, vocabulary) {
    const source = await valueOf(tab, "#source");
    const shown = Buffer.from(await textOf(tab, "#translation"), "utf8");
    const expected = Buffer.from(asShown(this.filterOutput(text, direction, rules, vocabulary)), "utf8");
    // Each block of the box must show whole characters: half of one would be drawn as a wrong one.
    const brokenBlocks = await tab.$$eval("#translation > *", (blocks) =>
      blocks.flatMap((block, index) => (block.textContent.isWellFormed() ? [] : [index])));
    if (source !== inTextBox(asShown(text)))
      this.check(label, false, `the input box holds ${JSON.stringify(source.slice(0, 80))}`);
    else if (brokenBlocks.length > 0) this.check(label, false, `blocks ${brokenBlocks} cut a character in two`);
    else this.check(label, shown.equals(expected), firstDifference(shown, expected));
  }

  // Prints the count of each and tells whether all passed.
  summary() {
    const failed = this.#results.filter((passed) => !passed).length;
    console.log(`${this.#results.length - failed} passed, ${failed} failed`);
    return failed === 0;
  }
}
