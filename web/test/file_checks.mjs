// Files in and out of the page: a file opened with the button and one dropped onto the input box are
// translated as velkor-filter translates their bytes, UTF-8 or not, and the translation saved as a file
// holds velkor-filter's bytes, under the name of the file it comes from. All of it offline: the driver lets
// no request through.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { choose, inView, paste, settled, textOf } from "./driver.mjs";
import { asShown, firstDifference, inTextBox } from "./verdicts.mjs";

const waitForSource = (tab, text) =>
  tab.waitForFunction((length) => document.getElementById("source").value.length === length, {},
    inTextBox(asShown(text)).length);

// Bytes of every value, the same at every run.
function drawnBytes(length) {
  const bytes = Buffer.alloc(length);
  let state = 0x2545f491;
  for (let at = 0; at < length; ++at) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[at] = state & 0xff;
  }
  return bytes;
}

// A byte order mark is part of a file's text, as velkor-filter reads it, and so are its line ends; bytes that
// are not UTF-8 pass as they are. `swapped`: the file's translation is then swapped into the input box.
const files = [
  { name: "story.txt", utf8: true,
    bytes: Buffer.from("\uFEFFThe girl's café FRIENDS laughed.\r\nBad policeman!\n", "utf8") },
  { name: "latin.txt", utf8: false, swapped: true, bytes: Buffer.from("The girl's caf\xe9, friends!\r\n", "latin1") },
  { name: "noise.bin", utf8: false, bytes: Buffer.concat([Buffer.from("girl "), drawnBytes(20000 - 5)]) },
];

export async function openWithButton(tab, path) {
  const [chooser] = await Promise.all([tab.waitForFileChooser(), tab.click("#open")]);
  await chooser.accept([path]);
}

// Clicks Save and returns how the download ended, its name and its bytes.
async function saveTranslation(browser, tab, folder) {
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
  await session.detach();
  return { state, name, bytes: state === "completed" ? readFileSync(join(folder, name)) : Buffer.alloc(0) };
}

async function checkSaved(browser, tab, folder, verdicts, label, expectedName, expected) {
  const saved = await saveTranslation(browser, tab, folder);
  const note = await textOf(tab, "#action-note");
  verdicts.check(`${label}: saved as a file, it holds velkor-filter's bytes, named after the file`,
    saved.state === "completed" && saved.name === expectedName && saved.bytes.equals(expected),
    `download ${saved.state} as ${saved.name}; ${firstDifference(saved.bytes, expected)}`);
  verdicts.check(`${label}: the page shows that it saved it`,
    note === `Translation saved as ${expectedName}.` && (await inView(tab, "#action-note")), note);
}

async function checkOpened(browser, tab, folder, verdicts, { name, utf8, bytes }) {
  await choose(tab, "rules", "pipeline");
  await choose(tab, "direction", "english");
  writeFileSync(join(folder, name), bytes);
  await openWithButton(tab, join(folder, name));
  await waitForSource(tab, bytes);
  await settled(tab);
  const label = `a file opened with the button, ${name}`;
  await verdicts.checkShown(tab, label, bytes, "english", "pipeline");
  const expected = verdicts.filterOutput(bytes, "english", "pipeline");
  const status = await textOf(tab, "#translation-status");
  const sizes = `${bytes.length.toLocaleString("en")} bytes in, ${expected.length.toLocaleString("en")} bytes out`;
  verdicts.check(`${label}: the status counts its bytes and those of velkor-filter's translation`,
    status.startsWith(sizes), `${status} against ${sizes}`);
  const note = (await inView(tab, "#file-note")) ? await textOf(tab, "#file-note") : "";
  verdicts.check(`${label}: the page says plainly ${utf8 ? "nothing" : "that it is not UTF-8"}`,
    utf8 ? note === "" : note.startsWith(`${name} is not UTF-8`), JSON.stringify(note));
  await checkSaved(browser, tab, folder, verdicts, label, name.replace(/\.[^.]*$/, ".velkor.txt"), expected);
}

// The translation of a file that is not UTF-8, swapped into the input box, goes back byte for byte; once the
// text is edited, what the box shows is translated.
async function checkSwappedAndEdited(browser, tab, folder, verdicts, { name, bytes }) {
  await tab.click("#swap");
  await settled(tab);
  const there = verdicts.filterOutput(bytes, "english", "pipeline");
  await verdicts.checkShown(tab, `${name}'s translation swapped into the input box`, there, "velkor", "pipeline");
  await checkSaved(browser, tab, folder, verdicts, `${name} translated there and back`,
    name.replace(/\.[^.]*$/, ".english.txt"), verdicts.filterOutput(there, "velkor", "pipeline"));

  await tab.focus("#source");
  await tab.keyboard.down("Control");
  await tab.keyboard.press("End");
  await tab.keyboard.up("Control");
  await tab.keyboard.type(" girl");
  await settled(tab);
  const edited = `${inTextBox(asShown(there))} girl`;
  await verdicts.checkShown(tab, `${name}'s text edited is translated as shown`, edited, "velkor", "pipeline");
  const note = await textOf(tab, "#file-note");
  verdicts.check(`${name}'s text edited: the page says that it is translated as shown`,
    note.includes("translated as you see it") && (await inView(tab, "#file-note")), JSON.stringify(note));
  await choose(tab, "direction", "english");
}

export async function checkFiles(browser, tab, verdicts) {
  const folder = mkdtempSync(join(tmpdir(), "velkor-page-"));
  try {
    for (const file of files) {
      await checkOpened(browser, tab, folder, verdicts, file);
      if (file.swapped) await checkSwappedAndEdited(browser, tab, folder, verdicts, file);
    }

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
    await checkSaved(browser, tab, folder, verdicts, "a file dropped onto the input box", "notes.text.english.txt",
      verdicts.filterOutput(dropped, "velkor", "pipeline"));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
