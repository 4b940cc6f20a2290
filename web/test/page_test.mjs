// The translator page in a real browser: what it shows must be byte for byte what velkor-filter prints for
// the same text, whichever way the text arrives (typed, pasted, opened or dropped as a file), and so must a
// saved translation; its vocabulary search, copy button and keyboard use must work, on a phone-sized screen
// too; axe-core must find nothing wrong, nor a contrast check, in either theme; a long text must leave typing
// quick; and the page must log no error and ask the network for nothing.
//
//   node web/test/page_test.mjs [PAGE [FILTER [SCREENSHOT]]]
//
// PAGE defaults to build/wasm/velkor.html, FILTER to build/velkor-filter, SCREENSHOT to build/wasm/velkor-page.png.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { axeViolations, lowContrasts, shownWithoutJavaScript } from "./accessibility.mjs";
import { megabyteText } from "./corpus.mjs";
import { choose, defaultPage, directionNames, openPage, paste, repository, settled, textOf, type, valueOf }
  from "./driver.mjs";
import { installResponsivenessProbes, median, pasteAndWatch, typingAtTheEnd } from "./responsiveness.mjs";

const [
  pageFile = defaultPage,
  filter = resolve(repository, "build/velkor-filter"),
  screenshot = resolve(repository, "build/wasm/velkor-page.png"),
] = process.argv.slice(2);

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
  { name: "1 MB pasted", direction: "english", rules: "pipeline", how: "paste", text: megabyteText(1) },
  { name: "1 MB pasted, back under the classic rules", direction: "velkor", rules: "classic", how: "paste",
    text: megabyteText(2) },
];

const results = [];
function check(name, passed, detail = "") {
  results.push(passed);
  console.log(`${passed ? "ok" : "FAIL"} - ${name}${passed || detail === "" ? "" : `: ${detail}`}`);
}

function runFilter(flags, input = "") {
  const run = spawnSync(filter, flags, { input: Buffer.from(input, "utf8"), maxBuffer: 64 * 1024 * 1024 });
  if (run.error || run.status !== 0)
    throw new Error(`${filter} ${flags.join(" ")} failed: ${run.error ?? run.stderr.toString()}`);
  return run.stdout;
}

const filterOutput = (text, direction, rules) =>
  runFilter([...(direction === "velkor" ? ["-n"] : []), ...(rules === "classic" ? ["-c"] : [])], text);

// Where two byte strings first differ, with a little of each around it.
function firstDifference(shown, expected) {
  let at = 0;
  while (at < shown.length && at < expected.length && shown[at] === expected[at]) ++at;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 20), at + 20).toString("utf8"));
  return `${shown.length} bytes shown, ${expected.length} expected; ` +
    `from byte ${at}: ${around(shown)} against ${around(expected)}`;
}

// A text box holds its lines apart with "\n" alone, whatever the text put into it had.
const inTextBox = (text) => text.replace(/\r\n?/g, "\n");

// Whether the page shows velkor-filter's translation of `text`, which its input box must hold.
async function checkShown(tab, label, text, direction, rules) {
  const source = await valueOf(tab, "#source");
  const shown = Buffer.from(await textOf(tab, "#translation"), "utf8");
  const expected = filterOutput(text, direction, rules);
  if (source !== inTextBox(text)) check(label, false, `the input box holds ${JSON.stringify(source.slice(0, 80))}`);
  else check(label, shown.equals(expected), firstDifference(shown, expected));
}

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
    await checkShown(tab, `${name} (${directionNames[direction]}, ${rules})`, text, direction, rules);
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
  const vocabulary = runFilter(["-l"]).toString("utf8").split("\n").slice(0, -1);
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
}

async function checkCopy(tab) {
  await paste(tab, "girl");
  await tab.$eval("#announcer", (announcer) => (announcer.textContent = ""));
  await tab.click("#copy");
  await tab.waitForFunction(() => document.getElementById("announcer").textContent !== "");
  const said = await textOf(tab, "#announcer");
  check("the copy button says what it did", /copied|Ctrl\+C/.test(said), said);
}

const waitForSource = (tab, text) =>
  tab.waitForFunction((length) => document.getElementById("source").value.length === length, {},
    inTextBox(text).length);

// A file opened with the button and one dropped onto the input box are translated; the translation saved
// as a file holds velkor-filter's bytes, under the name of the file it comes from.
async function checkFiles(browser, tab) {
  const folder = mkdtempSync(join(tmpdir(), "velkor-page-"));
  try {
    await choose(tab, "rules", "pipeline");
    await choose(tab, "direction", "english");
    // A byte order mark is part of the file's text, as velkor-filter reads it, and so are its line ends.
    const opened = "\uFEFFThe girl's café FRIENDS laughed.\r\nBad policeman!\n";
    writeFileSync(join(folder, "story.txt"), opened);
    const [chooser] = await Promise.all([tab.waitForFileChooser(), tab.click("#open")]);
    await chooser.accept([join(folder, "story.txt")]);
    await waitForSource(tab, opened);
    await settled(tab);
    await checkShown(tab, "a file opened with the button", opened, "english", "pipeline");

    await choose(tab, "direction", "velkor");
    const dropped = "The dizzika's drubniks, MIRROVIK, smirroked.\n";
    await paste(tab, "");
    await tab.$eval("#source", (box, text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], "notes.text.txt", { type: "text/plain" }));
      for (const type of ["dragenter", "dragover", "drop"])
        box.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
    }, dropped);
    await waitForSource(tab, dropped);
    await settled(tab);
    await checkShown(tab, "a file dropped onto the input box", dropped, "velkor", "pipeline");

    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    let name = "";
    const finished = new Promise((resolve) => {
      session.on("Browser.downloadWillBegin", (event) => (name = event.suggestedFilename));
      session.on("Browser.downloadProgress", (event) => {
        if (event.state !== "inProgress") resolve(event.state);
      });
    });
    await tab.click("#save");
    const state = await finished;
    const saved = state === "completed" ? readFileSync(join(folder, name)) : Buffer.alloc(0);
    const expected = filterOutput(dropped, "velkor", "pipeline");
    check("the translation saved as a file holds velkor-filter's bytes, named after the file",
      state === "completed" && name === "notes.text.english.txt" && saved.equals(expected),
      `download ${state} as ${name}; ${firstDifference(saved, expected)}`);
    await session.detach();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// On a phone's screen both boxes fit at once: while one types, the translation is in view.
async function checkPhoneScreen(tab) {
  const screen = { width: 390, height: 844 };
  await tab.setViewport(screen);
  try {
    await choose(tab, "direction", "english");
    const text = "The girl laughed at her friends.";
    await type(tab, text);
    const boxes = await tab.evaluate(() =>
      ["#source", "#translation"].map((selector) => {
        const { top, bottom, left, right } = document.querySelector(selector).getBoundingClientRect();
        return { selector, top, bottom, left, right };
      }));
    const outside = boxes.filter(({ top, bottom, left, right }) =>
      top < 0 || left < 0 || bottom > screen.height || right > screen.width);
    check("on a 390×844 screen the input box and the translation are both in view while one types",
      outside.length === 0, JSON.stringify(outside));
    await checkShown(tab, "the translation typed on a phone-sized screen", text, "english", "pipeline");
  } finally {
    await tab.setViewport({ width: 1280, height: 900 });
  }
}

function findNode(node, wanted) {
  if (wanted(node)) return node;
  for (const child of node.children ?? []) {
    const found = findNode(child, wanted);
    if (found) return found;
  }
  return null;
}

async function checkAccessibility(browser, tab) {
  for (const scheme of ["light", "dark"]) {
    await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    const violations = await axeViolations(tab);
    check(`axe-core finds no violation in the ${scheme} theme`, violations.length === 0, violations.join("; "));
    const low = await lowContrasts(tab);
    check(`the boxes' edges and the focus ring have 3:1 against both their sides in the ${scheme} theme`,
      low.length === 0, low.join("; "));
  }
  await tab.emulateMediaFeatures([]);

  const tree = await tab.accessibility.snapshot();
  const region = findNode(tree, (node) => node.role === "region" && node.name === "Word pairs");
  // The region comes next after the search field, for the Tab key.
  await tab.focus("#search");
  await tab.keyboard.press("Tab");
  const frame = await tab.$eval("#pairs", (table) => {
    const scroller = table.parentElement;
    return { focused: document.activeElement === scroller, scrolls: scroller.scrollHeight > scroller.clientHeight };
  });
  check("the vocabulary table scrolls in a region named Word pairs that the Tab key reaches",
    region !== null && frame.focused && frame.scrolls,
    `${JSON.stringify(frame)}; ${JSON.stringify(region)?.slice(0, 120)}`);

  const withoutScript = await shownWithoutJavaScript(browser, pathToFileURL(pageFile).href);
  check("without JavaScript the page says what it needs, and shows no translator that cannot start",
    withoutScript.includes("needs JavaScript") && !withoutScript.includes("Loading the translator"),
    JSON.stringify(withoutScript.slice(0, 200)));
}

// What the browser itself spends is the reference: editing a megabyte in a text box costs it the same with
// the page or without, and taking in a paste of 5 MB costs it seconds, next to which no frame of the page's
// own may count. The figures are printed; the limits are ratios to the reference, measured in the same run.
const typingAllowance = 1.5;
const pasteShare = 0.1;

async function checkResponsiveness(tab) {
  await installResponsivenessProbes(tab);
  await choose(tab, "rules", "pipeline");
  await choose(tab, "direction", "english");
  const text = megabyteText(4);
  await paste(tab, text);
  const keys = " girls friends";
  const rounds = 3;
  const typing = await typingAtTheEnd(tab, text, keys, rounds);
  const [page, bare] = [median(typing.page), median(typing.bare)];
  console.log(`# a key typed at the end of 1 MB shows in ${page.toFixed(1)} ms (median of ${typing.page.length}); ` +
    `in a bare text box holding the same, ${bare.toFixed(1)} ms`);
  check(`a key typed at the end of 1 MB shows within ${typingAllowance} times as long as in a bare text box`,
    page <= typingAllowance * bare, `${page.toFixed(1)} ms against ${bare.toFixed(1)} ms`);
  await checkShown(tab, "the translation follows the keys typed at the end of 1 MB", text + keys.repeat(rounds), "english",
    "pipeline");

  const big = megabyteText(5, 5 * 1024 * 1024);
  const watched = await pasteAndWatch(tab, big);
  const longest = Math.max(watched.longestOwnFrame, watched.inputHandling);
  console.log(`# a 5 MB paste takes the browser ${watched.pasteMilliseconds.toFixed(0)} ms; then the page's longest ` +
    `frame takes ${watched.longestOwnFrame.toFixed(0)} ms (0: none of 50 ms or more), its input handler ` +
    `${watched.inputHandling.toFixed(1)} ms`);
  check(`after a 5 MB paste no task of the page's takes ${pasteShare} of the time the paste took the browser`,
    longest < pasteShare * watched.pasteMilliseconds,
    `${longest.toFixed(0)} ms against ${watched.pasteMilliseconds.toFixed(0)} ms`);
  const said = watched.busyChanges;
  const busyAndSaid = said.some(({ busy, said: text }) => busy === "true" && text === "Translating a long text…");
  const doneAndSaid = said.at(-1)?.busy === "false" && said.at(-1)?.said === "The translation is ready.";
  check("while 5 MB are translated the translation is busy and the page says so, then that it is ready",
    busyAndSaid && doneAndSaid, JSON.stringify(said.slice(0, 6)));
  await checkShown(tab, "5 MB pasted from the clipboard", big, "english", "pipeline");
}

async function main() {
  const { browser, tab, problems } = await openPage(pageFile);
  try {
    const version = await textOf(tab, "#version");
    check("the page shows the library's version", /^\d+\.\d+\.\d+$/.test(version), version);
    await checkTranslations(tab);
    await checkLabelsFollowDirection(tab);
    await checkCopy(tab);
    await checkFiles(browser, tab);
    await checkPhoneScreen(tab);
    await choose(tab, "rules", "pipeline");
    await choose(tab, "direction", "english");
    await paste(tab, "The girl's friends laughed at the policeman.\nHer café manœuvre was bad, MAD even.\n");
    await checkAccessibility(browser, tab);
    await checkSearch(tab);
    await tab.screenshot({ path: screenshot, fullPage: true });
    console.log(`screenshot: ${screenshot}`);
    await checkResponsiveness(tab);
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
const failed = results.filter((passed) => !passed).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
