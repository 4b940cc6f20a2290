// How the page answers a user while it holds a long text, measured in the browser itself: how long a key
// typed at the end of the text takes to show, and how long the main thread is held by what the page does
// after a paste. A key "shows" when the frame that draws it has been drawn: the time runs from the key's
// event to the first task after that frame. A task of the page's own is a long animation frame, which holds
// the page's scripts and the rendering they cause, that starts once the paste has been drawn.
import { settled } from "./driver.mjs";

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
  await tab.$eval(selector, (box) => box.setSelectionRange(box.value.length, box.value.length));
  await tab.evaluate(() => velkorProbe.afterNextFrame());
  await tab.evaluate(() => (velkorProbe.keyLatencies = []));
  for (const [index, key] of [...keys].entries()) {
    await tab.keyboard.press(keyName(key));
    await tab.waitForFunction((count) => velkorProbe.keyLatencies.length > count, {}, index);
  }
  return tab.evaluate(() => velkorProbe.keyLatencies);
}

// Key latencies in the page's input box and, side by side, in a bare text box with the same text and style
// that nothing listens to: the browser's own cost of editing so long a text.
export async function typingAtTheEnd(tab, text, keys, rounds) {
  await tab.evaluate((value) => {
    const reference = document.createElement("textarea");
    reference.id = "reference-box";
    reference.setAttribute("aria-label", "Reference box");
    reference.value = value;
    document.getElementById("source").after(reference);
  }, text);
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

// Pastes `text` into the empty input box as a user does, from the clipboard with Ctrl+V, and measures what
// follows until its translation has been drawn.
export async function pasteAndWatch(tab, text) {
  await tab.focus("#source");
  await tab.evaluate((value) => {
    document.getElementById("source").value = "";
    const putText = (event) => {
      event.clipboardData.setData("text/plain", value);
      event.preventDefault();
    };
    document.addEventListener("copy", putText, { once: true });
    document.execCommand("copy");
    velkorProbe.inputHandling = [];
    velkorProbe.busyChanges = [];
  }, text);
  const before = await tab.evaluate(() => velkorProbe.afterNextFrame());
  await tab.keyboard.down("Control");
  await tab.keyboard.press("KeyV");
  await tab.keyboard.up("Control");
  const pasted = await tab.evaluate(() => velkorProbe.afterNextFrame());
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
