// How long the translator page takes to translate a megabyte: a benchmark, not a test. For each direction and
// rule set the page translates the same megabyte several times; the time is that of the page's worker, from
// the text it is given to the translation it hands back, and the median of the runs is printed. Then it opens
// a 50 MB file as many times, and prints how long its translation takes to show, next to the worker's time.
//
//   node web/test/page_bench.mjs [PAGE] [--rounds N]
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { megabyteText } from "./corpus.mjs";
import { choose, defaultPage, directionNames, openPage, paste } from "./driver.mjs";
import { bigFileMegabytes, timeFileOpened, writeBigFile } from "./file_timing.mjs";

const { values, positionals } = parseArgs({
  options: { rounds: { type: "string", default: "7" } },
  allowPositionals: true,
});
const pageFile = positionals[0] ?? defaultPage;
const rounds = Number(values.rounds);
if (!Number.isInteger(rounds) || rounds < 1) {
  console.error(`page_bench: --rounds wants a whole number above 0, not ${values.rounds}`);
  process.exit(2);
}

const median = (numbers) => {
  const sorted = [...numbers].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const { browser, tab, problems } = await openPage(pageFile);
try {
  const text = megabyteText(1);
  const pageSize = statSync(pageFile).size;
  console.log(`page ${pageFile}: ${pageSize} bytes; text ${Buffer.byteLength(text)} bytes, ${rounds} rounds`);
  for (const direction of Object.keys(directionNames)) {
    for (const rules of ["pipeline", "classic"]) {
      await choose(tab, "direction", direction);
      await choose(tab, "rules", rules);
      const times = [];
      for (let round = 0; round < rounds; ++round) {
        await paste(tab, text);
        times.push(Number(await tab.$eval("#translation-status", (status) => status.dataset.milliseconds)));
      }
      const runs = times.map((time) => time.toFixed(1)).join(", ");
      console.log(`${directionNames[direction]}, ${rules}: median ${median(times).toFixed(1)} ms (${runs})`);
    }
  }

  await choose(tab, "direction", "english");
  await choose(tab, "rules", "pipeline");
  const folder = mkdtempSync(join(tmpdir(), "velkor-page-bench-"));
  try {
    const path = join(folder, "big.txt");
    writeBigFile(path);
    const opened = [];
    for (let round = 0; round < rounds; ++round) opened.push(await timeFileOpened(tab, path));
    const [shown, worker] = [median(opened.map((run) => run.shown)), median(opened.map((run) => run.worker))];
    const runs = opened.map((run) => `${run.shown.toFixed(0)}/${run.worker.toFixed(0)}`).join(", ");
    console.log(`a ${bigFileMegabytes} MB file opened: its translation shows in a median ${shown.toFixed(0)} ms, ` +
      `${(shown / worker).toFixed(2)} times the worker's ${worker.toFixed(0)} ms (shown/worker: ${runs})`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
} finally {
  await browser.close();
}
if (problems.length > 0) {
  console.error(`page_bench: ${problems.join("; ")}`);
  process.exit(1);
}
