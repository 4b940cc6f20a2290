// How long the page takes to show the translation of a file opened with the button: from the moment the file
// is chosen to the first task after the frame that draws its translation, next to the time that the page's
// worker takes to translate it, which the status gives.
import { writeFileSync } from "node:fs";
import { megabyteText } from "./corpus.mjs";
import { paste, textOf } from "./driver.mjs";
import { openWithButton } from "./file_checks.mjs";

export const bigFileMegabytes = 50;

// Writes the big file to `path`, once; the same at every run.
export function writeBigFile(path) {
  const text = megabyteText(3, bigFileMegabytes * 1024 * 1024);
  writeFileSync(path, text);
  return text;
}

function watchOpening() {
  const input = document.getElementById("open-file");
  const translation = document.getElementById("translation");
  window.velkorOpening = new Promise((resolve) => {
    let chosenAt = 0;
    input.addEventListener("change", () => (chosenAt = performance.now()), { capture: true, once: true });
    const busy = new MutationObserver(() => {
      if (chosenAt === 0 || translation.getAttribute("aria-busy") !== "false") return;
      busy.disconnect();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now() - chosenAt);
        channel.port2.postMessage(null);
      });
    });
    busy.observe(translation, { attributeFilter: ["aria-busy"] });
  });
}

// Opens the file at `path` into an empty page and returns both times, in milliseconds.
export async function timeFileOpened(tab, path) {
  await paste(tab, "");
  await tab.evaluate(watchOpening);
  await openWithButton(tab, path);
  const shown = await tab.evaluate(() => window.velkorOpening);
  const status = await tab.$eval("#translation-status", (element) => element.dataset.milliseconds);
  return { shown, worker: Number(status), said: await textOf(tab, "#translation-status") };
}
