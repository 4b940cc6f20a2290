// The translator page in a real browser: what it shows must be byte for byte what velkor-filter prints for
// the same text, whichever way the text arrives (typed, pasted, opened or dropped as a file), and so must a
// saved translation; its vocabulary search, copy button and keyboard use must work, on a phone-sized screen
// too; axe-core must find nothing wrong, nor a contrast check, in either theme; a long text must leave typing
// quick; and the page must log no error and ask the network for nothing.
//
//   node web/test/page_test.mjs [PAGE [FILTER [SCREENSHOT]]]
//
// PAGE defaults to build/wasm/velkor.html, FILTER to build/velkor-filter, SCREENSHOT to build/wasm/velkor-page.png.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { checkAccessibility, checkPhoneScreen } from "./accessibility.mjs";
import { megabyteText } from "./corpus.mjs";
import { choose, defaultPage, directionNames, openPage, paste, repository, settled, textOf, type } from "./driver.mjs";
import { checkEditing } from "./editing.mjs";
import { checkFiles } from "./file_checks.mjs";
import { bigFileMegabytes, timeFileOpened, writeBigFile } from "./file_timing.mjs";
import { checkCopyAndSwap, checkFirstSight } from "./first_use.mjs";
import { checkOwnVocabulary } from "./own_vocabulary.mjs";
import { checkResponsiveness, median } from "./responsiveness.mjs";
import { Verdicts } from "./verdicts.mjs";

const [
  pageFile = defaultPage,
  filter = resolve(repository, "build/velkor-filter"),
  screenshot = resolve(repository, "build/wasm/velkor-page.png"),
] = process.argv.slice(2);
const verdicts = new Verdicts(filter);
const { check } = verdicts;

// `how`: "paste" sets the whole text at once, "type" types it key by key, "switch" pastes it under the other
// direction and then switches to this one, so that the translation must follow the switch alone.
const cases = [
  { name: "a sentence", direction: "english", rules: "pipeline", how: "paste",
    text: "The girl's friends laughed at the policeman.\n" },
  { name: "the sentence back", direction: "velkor", rules: "pipeline", how: "paste",
    text: "The dizzika's drubniks smirroked at the mirrovik.\n" },
  { name: "an empty text after a full one", direction: "velkor", rules: "pipeline", how: "paste", text: "" },
  { name: "capitals, pipeline rules", direction: "english", rules: "pipeline", how: "paste",
    text: "GIRL Girl girl gIRL GiRl I A MAD Mad. FRIENDS, Friends!" },
  { name: "capitals, classic rules", direction: "english", rules: "classic", how: "paste",
    text: "GIRL Girl girl gIRL GiRl I A MAD Mad. FRIENDS, Friends! UNKNOWN wOrDs" },
  { name: "capitals back, classic rules", direction: "velkor", rules: "classic", how: "paste",
    text: "DIZZIKA Dizzika dizzika dIZZIKA MIRROVIK, Drubniks" },
  { name: "accented words, pipeline rules", direction: "english", rules: "pipeline", how: "paste",
    text: "A café girl, a manœuvre, a naïve policeman, the girlé, ÉCOLE and Straße: 日本 friends.\n" },
  { name: "accented words, classic rules", direction: "english", rules: "classic", how: "paste",
    text: "A café girl, a manœuvre, a naïve policeman, the girlé, ÉCOLE and Straße: 日本 friends.\n" },
  { name: "accented words back", direction: "velkor", rules: "classic", how: "paste",
    text: "Cafédizzika dizzikaé mirrovik, drubniks über alles\n" },
  { name: "a byte order mark first", direction: "english", rules: "pipeline", how: "paste",
    text: "\uFEFFgirl friends\n" },
  { name: "a text typed key by key", direction: "english", rules: "classic", how: "type",
    text: "Hello girl, my café FRIENDS!\nThe bad policeman laughed." },
  { name: "a text typed key by key, back", direction: "velkor", rules: "pipeline", how: "type",
    text: "The DIZZIKA smirroked, bashky mirrovik.\n" },
  { name: "the direction switched under a text", direction: "velkor", rules: "pipeline", how: "switch",
    text: "The girl's dizzika laughed at the mirrovik policeman.\n" },
  // The box shows a long translation in blocks cut at line ends; a line longer than a block is cut between
  // two characters, never between the halves of one outside the BMP.
  { name: "a line longer than a block, in characters outside the BMP", direction: "english", rules: "pipeline",
    how: "paste", text: `x${"😀".repeat(12000)} girl 𝒢irl ${"🙂girl".repeat(4000)}` },
  { name: "1 MB pasted", direction: "english", rules: "pipeline", how: "paste", text: megabyteText(1) },
  { name: "1 MB pasted, back under the classic rules", direction: "velkor", rules: "classic", how: "paste",
    text: megabyteText(2) },
];

async function checkTranslations(tab) {
  for (const { name, direction, rules, how, text } of cases) {
    await choose(tab, "rules", rules);
    await choose(tab, "direction", how === "switch" ? (direction === "english" ? "velkor" : "english") : direction);
    if (how === "type") await type(tab, text);
    else await paste(tab, text);
    if (how === "switch") {
      await choose(tab, "direction", direction);
      await settled(tab);
    }
    await verdicts.checkShown(tab, `${name} (${directionNames[direction]}, ${rules})`, text, direction, rules);
  }
}

async function checkLabelsFollowDirection(tab) {
  await choose(tab, "direction", "english");
  const before = [await textOf(tab, "#source-label"), await textOf(tab, "#translation-label")];
  // The arrow keys move through a radio group, as a keyboard user or a screen reader does.
  await tab.focus('input[name="direction"]:checked');
  await tab.keyboard.press("ArrowRight");
  await settled(tab);
  const after = [await textOf(tab, "#source-label"), await textOf(tab, "#translation-label")];
  const checked = await tab.$eval('input[name="direction"]:checked', (radio) => radio.value);
  check(
    "the arrow keys switch the direction and the boxes' labels follow",
    checked === "1" && before.join() === "English,Velkor" && after.join() === "Velkor,English",
    `labels ${before} then ${after}, direction ${checked}`,
  );
  await choose(tab, "direction", "english");
}

async function checkSearch(tab) {
  const visiblePairs = () =>
    tab.$$eval("#pairs tbody tr:not([hidden])", (rows) =>
      rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  const listed = (await visiblePairs()).map((pair) => pair.join("\t"));
  const vocabulary = verdicts.runFilter(["-l"]).toString("utf8").split("\n").slice(0, -1);
  const firstOff = listed.findIndex((pair, row) => pair !== vocabulary[row]);
  check("the vocabulary table holds velkor-filter -l's pairs, in its order",
    listed.length === vocabulary.length && firstOff === -1,
    `${listed.length} rows against ${vocabulary.length}, first difference at row ${firstOff}`);

  await tab.focus("#search");
  await tab.keyboard.type("girl");
  await tab.waitForFunction(() => document.getElementById("pair-count").textContent.includes("match"));
  const found = await visiblePairs();
  const count = await textOf(tab, "#pair-count");
  const shown = JSON.stringify(found);
  const girl = found.some(([english, velkor]) => english === "girl" && velkor === "dizzika");
  check("searching 'girl' shows girl = dizzika", girl, shown);
  const allHold = found.length > 0 && found.every((pair) => pair.join(" ").includes("girl"));
  check("every pair shown holds 'girl'", allHold, shown);
  const expectedCount = `${found.length} of ${vocabulary.length} pairs match`;
  check("the announced count is the number of pairs shown", count.startsWith(expectedCount), count);
  const live = await tab.$eval("#pair-count", (element) => element.getAttribute("aria-live"));
  check("the count is announced", live === "polite", `aria-live ${live}`);

  await tab.$eval("#search", (field) => (field.value = ""));
  await tab.type("#search", "qqq");
  await tab.waitForFunction(() => document.getElementById("pair-count").textContent.includes("qqq"));
  const none = {
    rows: (await visiblePairs()).length,
    table: await tab.$eval("#pairs", (table) => table.checkVisibility()),
    said: await textOf(tab, "#no-match"),
    seen: await tab.$eval("#no-match", (note) => note.checkVisibility()),
    count: await textOf(tab, "#pair-count"),
  };
  check("a search that no pair matches says so, in place of the table",
    none.rows === 0 && !none.table && none.seen && none.said === "No pair matches “qqq”." &&
      none.count === `None of the ${vocabulary.length} pairs matches “qqq”`, JSON.stringify(none));
}

// The page shows a big file's translation in at most `bigFileShare` times the time that its worker takes to
// translate it, in the median of a few runs.
const bigFileShare = 3;

async function checkBigFile(tab) {
  const folder = mkdtempSync(join(tmpdir(), "velkor-page-"));
  try {
    const path = join(folder, "big.txt");
    const text = writeBigFile(path);
    const runs = [];
    for (let round = 0; round < 3; ++round) runs.push(await timeFileOpened(tab, path));
    const ratio = median(runs.map(({ shown, worker }) => shown / worker));
    const times = runs.map(({ shown, worker }) => `${shown.toFixed(0)} ms against ${worker.toFixed(0)} ms`).join(", ");
    console.log(`# a ${bigFileMegabytes} MB file's translation shows in ${ratio.toFixed(2)} times the worker's time (${times})`);
    check(`a ${bigFileMegabytes} MB file's translation shows in at most ${bigFileShare} times the worker's time`,
      ratio <= bigFileShare, times);
    await verdicts.checkShown(tab, `a ${bigFileMegabytes} MB file opened`, text, "english", "pipeline");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  const { browser, tab, problems } = await openPage(pageFile);
  try {
    const version = await textOf(tab, "#version");
    check("the page shows the library's version", /^\d+\.\d+\.\d+$/.test(version), version);
    await checkFirstSight(tab, verdicts);
    await checkTranslations(tab);
    await checkLabelsFollowDirection(tab);
    await checkEditing(tab, verdicts);
    await checkCopyAndSwap(tab, verdicts);
    await checkFiles(browser, tab, verdicts);
    await checkPhoneScreen(tab, verdicts);
    await choose(tab, "rules", "pipeline");
    await choose(tab, "direction", "english");
    await checkAccessibility(browser, tab, pageFile, verdicts);
    await checkSearch(tab);
    await checkOwnVocabulary(tab, verdicts);
    await tab.screenshot({ path: screenshot, fullPage: true });
    console.log(`screenshot: ${screenshot}`);
    await checkResponsiveness(tab, verdicts);
    await checkBigFile(tab);
  } finally {
    await browser.close();
  }
  check("no console error, page error or network request", problems.length === 0, problems.join("; "));
}

try {
  await main();
} catch (error) {
  check("the page test ran to its end", false, error.stack);
}
process.exit(verdicts.summary() ? 0 : 1);
