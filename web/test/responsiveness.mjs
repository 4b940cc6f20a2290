// How the page answers a user while it holds a long text, measured in the browser itself: how long a key
// typed at the end of the text takes to show, and how long the main thread is held by what the page does
// after a paste. A key "shows" when the frame that draws it has been drawn: the time runs from the key's
// event to the first task after that frame. A task of the page's own is a long animation frame, which holds
// the page's scripts and the rendering they cause, that starts once the paste has been drawn.
import { megabyteText } from "./corpus.mjs";
import { choose, paste, putOnClipboard, settled } from "./driver.mjs";

function installProbes() {
  const afterNextFrame = () =>
    new Promise((resolve) => {
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      });
    });
  const probe = { afterNextFrame, keyLatencies: [], longFrames: [], inputHandling: [], busyChanges: [] };
  let keyAt = 0;
  document.addEventListener("keydown", (event) => (keyAt = event.timeStamp), true);
  // Capture on the window comes before the page's listeners, bubbling to it after them.
  let inputAt = 0;
  window.addEventListener("input", () => (inputAt = performance.now()), true);
  window.addEventListener("input", () => {
    probe.inputHandling.push(performance.now() - inputAt);
    const typedAt = keyAt;
    if (typedAt !== 0) afterNextFrame().then((drawn) => probe.keyLatencies.push(drawn - typedAt));
    keyAt = 0;
  });
  const frames = new PerformanceObserver((list) => probe.longFrames.push(...list.getEntries()));
  frames.observe({ type: "long-animation-frame" });
  probe.takeLongFrames = () => {
    probe.longFrames.push(...frames.takeRecords());
    return probe.longFrames.map(({ startTime, duration }) => ({ startTime, duration }));
  };
  const announcer = document.getElementById("announcer");
  const translation = document.getElementById("translation");
  new MutationObserver(() => {
    probe.busyChanges.push({ busy: translation.getAttribute("aria-busy"), said: announcer.textContent });
  }).observe(document.body, { subtree: true, childList: true, characterData: true, attributeFilter: ["aria-busy"] });
  window.velkorProbe = probe;
}

export const median = (numbers) => {
  const sorted = [...numbers].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export async function installResponsivenessProbes(tab) {
  await tab.evaluate(installProbes);
}

const keyName = (character) => (character === " " ? "Space" : character);

// Types `keys` at the end of the text in the box `selector`, each one once the one before has shown, and
// returns how long each took to show, in milliseconds.
export async function keyLatencies(tab, selector, keys) {
  await tab.focus(selector);
  await tab.keyboard.down("Control");
  await tab.keyboard.press("End");
  await tab.keyboard.up("Control");
  await tab.evaluate(() => velkorProbe.afterNextFrame());
  await tab.evaluate(() => (velkorProbe.keyLatencies = []));
  for (const [index, key] of [...keys].entries()) {
    await tab.keyboard.press(keyName(key));
    await tab.waitForFunction((count) => velkorProbe.keyLatencies.length > count, {}, index);
  }
  return tab.evaluate(() => velkorProbe.keyLatencies);
}

// Key latencies in the page's input box and, side by side, in a bare text box with the same text, size and
// font, laid out apart from the page as the input box is, that nothing listens to: what editing so long a
// text costs the browser in the box that it offers for it.
const addReferenceBox = (tab, text) =>
  tab.evaluate((value) => {
    const reference = document.createElement("textarea");
    reference.id = "reference-box";
    reference.className = "text-box";
    reference.style.contain = "strict";
    reference.setAttribute("aria-label", "Reference box");
    reference.value = value;
    document.getElementById("source").after(reference);
  }, text);

export async function typingAtTheEnd(tab, text, keys, rounds) {
  await addReferenceBox(tab, text);
  const page = [];
  const bare = [];
  for (let round = 0; round < rounds; ++round) {
    page.push(...(await keyLatencies(tab, "#source", keys)));
    bare.push(...(await keyLatencies(tab, "#reference-box", keys)));
  }
  await tab.$eval("#reference-box", (reference) => reference.remove());
  await settled(tab);
  return { page, bare };
}

// Pastes what the clipboard holds with Ctrl+V into the box `selector`, and returns when the frame before
// the paste and the one after it were drawn.
async function pasteWithKeys(tab, selector) {
  await tab.focus(selector);
  const before = await tab.evaluate(() => velkorProbe.afterNextFrame());
  await tab.keyboard.down("Control");
  await tab.keyboard.press("KeyV");
  await tab.keyboard.up("Control");
  return { before, pasted: await tab.evaluate(() => velkorProbe.afterNextFrame()) };
}

// How long a bare text box, laid out apart from the page as the input box is, takes to take in a paste of
// `text`, until the frame that shows it.
export async function bareBoxPaste(tab, text) {
  await addReferenceBox(tab, "");
  await putOnClipboard(tab, text);
  const { before, pasted } = await pasteWithKeys(tab, "#reference-box");
  await tab.$eval("#reference-box", (reference) => reference.remove());
  return pasted - before;
}

// Pastes `text` into the empty input box as a user does, from the clipboard with Ctrl+V, and measures what
// follows until its translation has been drawn.
export async function pasteAndWatch(tab, text) {
  await putOnClipboard(tab, text);
  await tab.evaluate(() => {
    document.getElementById("source").value = "";
    velkorProbe.inputHandling = [];
    velkorProbe.busyChanges = [];
  });
  const { before, pasted } = await pasteWithKeys(tab, "#source");
  await settled(tab);
  await tab.evaluate(() => velkorProbe.afterNextFrame());
  const { frames, inputHandling, busyChanges } = await tab.evaluate(() => ({
    frames: velkorProbe.takeLongFrames(),
    inputHandling: velkorProbe.inputHandling,
    busyChanges: velkorProbe.busyChanges,
  }));
  const ownFrames = frames.filter(({ startTime }) => startTime >= pasted).map(({ duration }) => duration);
  return {
    pasteMilliseconds: pasted - before,
    longestOwnFrame: Math.max(0, ...ownFrames),
    inputHandling: Math.max(0, ...inputHandling),
    busyChanges,
  };
}

// What the browser itself spends is the reference: a text box lays out the whole megabyte again for each
// key, which the page's input box, laid out in paragraphs, must not; and taking in a paste of 5 MB costs a
// bare text box seconds, next to which no frame of the page's own may count. The figures are printed; the
// limits are ratios to the reference, measured in the same run.
const typingShare = 0.5;
const pasteShare = 0.1;

export async function checkResponsiveness(tab, verdicts) {
  const onMainThread = await tab.evaluate(() => window.velkorMainThreadWebAssembly);
  const workers = tab.workers().length;
  verdicts.check("the translator runs in a worker: the main thread compiles no WebAssembly",
    onMainThread === 0 && workers === 1, `${onMainThread} compilations on the main thread, ${workers} workers`);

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
  verdicts.check(`a key typed at the end of 1 MB shows in at most ${typingShare} of the time it takes in a bare text box`,
    page <= typingShare * bare, `${page.toFixed(1)} ms against ${bare.toFixed(1)} ms`);
  await verdicts.checkShown(tab, "the translation follows the keys typed at the end of 1 MB", text + keys.repeat(rounds), "english",
    "pipeline");

  const big = megabyteText(5, 5 * 1024 * 1024);
  const barePaste = await bareBoxPaste(tab, big);
  const watched = await pasteAndWatch(tab, big);
  const longest = Math.max(watched.longestOwnFrame, watched.inputHandling);
  console.log(`# a 5 MB paste takes the input box ${watched.pasteMilliseconds.toFixed(0)} ms and a bare text box ` +
    `${barePaste.toFixed(0)} ms; then the page's longest frame takes ${watched.longestOwnFrame.toFixed(0)} ms ` +
    `(0: none of 50 ms or more), its input handler ${watched.inputHandling.toFixed(1)} ms`);
  verdicts.check(`after a 5 MB paste no task of the page's takes ${pasteShare} of the time the paste takes a bare text box`,
    longest < pasteShare * barePaste, `${longest.toFixed(0)} ms against ${barePaste.toFixed(0)} ms`);
  const said = watched.busyChanges;
  const busyAndSaid = said.some(({ busy, said: text }) => busy === "true" && text === "Translating a long text…");
  const doneAndSaid = said.at(-1)?.busy === "false" && said.at(-1)?.said === "The translation is ready.";
  verdicts.check("while 5 MB are translated the translation is busy and the page says so, then that it is ready",
    busyAndSaid && doneAndSaid, JSON.stringify(said.slice(0, 6)));
  await verdicts.checkShown(tab, "5 MB pasted from the clipboard", big, "english", "pipeline");
}
