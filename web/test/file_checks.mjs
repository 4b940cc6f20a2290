// Files in and out of the page: a file opened with the button and one dropped onto the input box are
// translated, and the translation saved as a file holds velkor-filter's bytes, under the name of the file it
// comes from. All of it offline: the driver lets no request through.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { choose, paste, settled } from "./driver.mjs";
import { firstDifference, inTextBox } from "./verdicts.mjs";

const waitForSource = (tab, text) =>
  tab.waitForFunction((length) => document.getElementById("source").value.length === length, {},
    inTextBox(text).length);

export async function checkFiles(browser, tab, verdicts) {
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
    await verdicts.checkShown(tab, "a file opened with the button", opened, "english", "pipeline");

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
    await verdicts.checkShown(tab, "a file dropped onto the input box", dropped, "velkor", "pipeline");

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
    const expected = verdicts.filterOutput(dropped, "velkor", "pipeline");
    verdicts.check("the translation saved as a file holds velkor-filter's bytes, named after the file",
      state === "completed" && name === "notes.text.english.txt" && saved.equals(expected),
      `download ${state} as ${name}; ${firstDifference(saved, expected)}`);
    await session.detach();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
