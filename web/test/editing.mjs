// Editing the input box as a user does, with the keys, the clipboard and an input method, where its text
// is held in several paragraphs: each step's text in the box is what a text box would hold after the same
// keys, worked out here from the text alone, and the translation follows it. A screen reader finds a
// labelled, multi-line text box.
import { megabyteText } from "./corpus.mjs";
import { paste, putOnClipboard, settled, valueOf } from "./driver.mjs";

// 800 lines of 20 characters, none wrapped in the box: more than one paragraph's worth, so that keys work
// across a paragraph's edge, which falls after line 779.
const lineLength = 20;
const lines = Array.from({ length: 800 }, (_, index) => `line ${index}`.padEnd(lineLength, "."));
const text = lines.join("\n");
const lineStart = (line) => line * (lineLength + 1);
const lastParagraphStart = lineStart(780);
const without = (at, length) => text.slice(0, at) + text.slice(at + length);
const joined = without(lastParagraphStart - 1, 1);
const longPaste = "girl friends\n".repeat(8000);

async function press(tab, ...chord) {
  for (const key of chord) await tab.keyboard.down(key);
  for (const key of chord.reverse()) await tab.keyboard.up(key);
}

async function repeat(tab, key, times) {
  for (let time = 0; time < times; ++time) await tab.keyboard.press(key);
}

// From the end of the text to the start of the last paragraph's first line.
async function toLastParagraph(tab) {
  await press(tab, "Control", "End");
  await tab.keyboard.press("Home");
  await repeat(tab, "ArrowUp", 799 - 780);
}

// Each case starts from `start` with the caret at the end, works the keys, and must leave `expected`.
const cases = [
  { name: "Backspace at the start of a paragraph joins it to the line before", start: text, expected: joined,
    keys: async (tab) => {
      await toLastParagraph(tab);
      await tab.keyboard.press("Backspace");
    } },
  { name: "Delete at the end of a paragraph joins the next line to it", start: text, expected: joined,
    keys: async (tab) => {
      await toLastParagraph(tab);
      await tab.keyboard.press("ArrowUp");
      await tab.keyboard.press("End");
      await tab.keyboard.press("Delete");
    } },
  { name: "Enter where a paragraph was joined parts the lines again", start: text, expected: text,
    keys: async (tab) => {
      await toLastParagraph(tab);
      await tab.keyboard.press("Backspace");
      await tab.keyboard.press("Enter");
    } },
  { name: "undo takes back a join, and redo does it again", start: text, expected: joined,
    keys: async (tab) => {
      await toLastParagraph(tab);
      await tab.keyboard.press("Backspace");
      await press(tab, "Control", "z");
      await press(tab, "Control", "Shift", "z");
    } },
  // The browser takes back typed keys a few at a time, how many it decides.
  { name: "undo takes back the keys typed on both sides of a paragraph's edge", start: text, expected: text,
    keys: async (tab) => {
      await toLastParagraph(tab);
      await tab.keyboard.type("ab");
      await tab.keyboard.press("ArrowUp");
      await tab.keyboard.type("cd");
      for (let key = 0; key < 4; ++key) await press(tab, "Control", "z");
    } },
  { name: "select all, delete, and type lines anew", start: text, expected: "ab\ncd\n",
    keys: async (tab) => {
      await press(tab, "Control", "a");
      await tab.keyboard.press("Backspace");
      await tab.keyboard.type("ab\ncd\n");
    } },
  { name: "Enter at the end, then a key on the new line", start: `${text}\n`, expected: `${text}\n\nx`,
    keys: async (tab) => {
      await tab.keyboard.press("Enter");
      await tab.keyboard.type("x");
    } },
  { name: "a short paste with Windows line ends, in the first paragraph", start: text,
    expected: `x\ny${text}`,
    keys: async (tab) => {
      await putOnClipboard(tab, "x\r\ny");
      await press(tab, "Control", "Home");
      await press(tab, "Control", "v");
    } },
  { name: "a short paste undone", start: text, expected: text,
    keys: async (tab) => {
      await putOnClipboard(tab, "pasted");
      await toLastParagraph(tab);
      await press(tab, "Control", "v");
      await press(tab, "Control", "z");
    } },
  { name: "a long paste over three lines selected across a paragraph's edge, then a key after it",
    start: text, expected: `${text.slice(0, lineStart(778) + 5)}${longPaste}z${text.slice(lineStart(781) + 5)}`,
    keys: async (tab) => {
      await putOnClipboard(tab, longPaste);
      await toLastParagraph(tab);
      await tab.keyboard.press("ArrowDown");
      await repeat(tab, "ArrowRight", 5);
      await tab.keyboard.down("Shift");
      await repeat(tab, "ArrowUp", 3);
      await tab.keyboard.up("Shift");
      await press(tab, "Control", "v");
      await tab.keyboard.type("z");
    } },
  { name: "an input method's composition, at the end", start: text, expected: `${text} 日本語`,
    keys: async (tab) => {
      const input = await tab.createCDPSession();
      await tab.keyboard.type(" ");
      await input.send("Input.imeSetComposition", { text: "にほんご", selectionStart: 4, selectionEnd: 4 });
      await input.send("Input.insertText", { text: "日本語" });
      await input.detach();
    } },
];

// A long text set as a whole has paragraphs that wait to be laid out. The caret put at the start of one of its
// paragraphs, after one that waits, and Backspace must join the two lines, and delete nothing else.
async function checkEdgeOfWaitingParagraph(tab, verdicts) {
  const text = megabyteText(7, 4 * 1024 * 1024);
  for (const which of ["the middle", "the last"]) {
    await paste(tab, text);
    const place = await tab.evaluate((last) => {
      const box = document.getElementById("source");
      const index = last ? box.children.length - 1 : box.children.length >> 1;
      const before = box.children[index - 1];
      const waited = before.classList.contains("later");
      const start = [...box.children].slice(0, index).reduce((sum, paragraph) =>
        sum + paragraph.textContent.replace(/\n$/, "").length + 1, 0);
      box.focus();
      getSelection().setPosition(box.children[index].firstChild, 0);
      return { start, waited };
    }, which === "the last");
    // The selection's change is handled before the next key, as it is between two keys of a user's.
    await tab.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
    await tab.keyboard.press("Backspace");
    const shown = await valueOf(tab, "#source");
    const expected = text.slice(0, place.start - 1) + text.slice(place.start);
    verdicts.check(`editing: Backspace at the start of ${which} paragraph, after one that waits to be laid out, ` +
      "joins the two lines", place.waited && shown === expected,
      `the paragraph before waited: ${place.waited}; ${shown.length} characters against ${expected.length}`);
  }
}

export async function checkEditing(tab, verdicts) {
  await checkEdgeOfWaitingParagraph(tab, verdicts);
  for (const { name, start, keys, expected } of cases) {
    await paste(tab, start);
    await tab.focus("#source");
    await press(tab, "Control", "End");
    await keys(tab);
    const shown = await valueOf(tab, "#source");
    let at = 0;
    while (at < shown.length && shown[at] === expected[at]) ++at;
    verdicts.check(`editing: ${name}`, shown === expected,
      `${shown.length} characters against ${expected.length}; from ${at}: ` +
        `${JSON.stringify(shown.slice(at, at + 30))} against ${JSON.stringify(expected.slice(at, at + 30))}`);
  }
  await settled(tab);
  await verdicts.checkShown(tab, "the translation follows the edits", cases.at(-1).expected, "english", "pipeline");

  // The keys after a long paste stay quick only if the paste went in as several paragraphs.
  await paste(tab, "");
  await tab.focus("#source");
  await putOnClipboard(tab, longPaste);
  await press(tab, "Control", "v");
  const longest = await tab.$eval("#source", (box) =>
    Math.max(...[...box.childNodes].map((paragraph) => paragraph.textContent.length)));
  verdicts.check("a long paste goes into the box as several paragraphs", longest <= longPaste.length / 4,
    `its longest paragraph holds ${longest} of its ${longPaste.length} characters`);

  const box = await tab.accessibility.snapshot({ root: await tab.$("#source"), interestingOnly: false });
  verdicts.check("a screen reader finds the input box a multi-line text box named for its language",
    box?.role === "textbox" && box.multiline === true && box.name === "English", JSON.stringify(box).slice(0, 200));
}
