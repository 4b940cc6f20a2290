// What a user meets first: the input box says what to put in it before anything has been typed, Copy and Save
// wait for a translation and say visibly what they did, and ⇄ swaps the direction and the texts.
import { choose, inView, paste, settled, textOf, type, valueOf } from "./driver.mjs";

const buttonsEnabled = (tab) =>
  tab.evaluate(() => ["copy", "save"].map((id) => !document.getElementById(id).disabled).join());

// Run on the page as it has just opened, before any key.
export async function checkFirstSight(tab, verdicts) {
  const placeholder = await tab.$eval("#source", (box) => ({
    shown: getComputedStyle(box, "::before").content,
    value: box.value,
  }));
  verdicts.check("the empty input box shows what to put in it from the start",
    placeholder.value === "" && placeholder.shown === '"Type or paste English here"', JSON.stringify(placeholder));
  const atStart = await buttonsEnabled(tab);
  verdicts.check("Copy and Save are disabled while there is nothing to copy or save", atStart === "false,false",
    `enabled: ${atStart}`);
}

export async function checkCopyAndSwap(tab, verdicts) {
  await choose(tab, "rules", "pipeline");
  await choose(tab, "direction", "english");
  const text = "The girl's friends laughed at the policeman.\n";
  await type(tab, text);
  const typed = await buttonsEnabled(tab);
  await paste(tab, "");
  const emptied = await buttonsEnabled(tab);
  verdicts.check("Copy and Save are enabled with a translation, and disabled again when the text is emptied",
    typed === "true,true" && emptied === "false,false", `enabled with a text: ${typed}, emptied: ${emptied}`);

  await paste(tab, text);
  await tab.click("#copy");
  await tab.waitForFunction(() => document.getElementById("action-note").textContent !== "");
  const said = await textOf(tab, "#action-note");
  const seen = await inView(tab, "#action-note");
  verdicts.check("the copy button shows what it did", seen && /copied|Ctrl\+C/.test(said), `${said}, in view ${seen}`);
  await type(tab, "girl");
  const after = await textOf(tab, "#action-note");
  verdicts.check("what Copy did is no longer shown once the text changes", after === "", after);

  // Swapped twice, a text comes back as velkor-filter translates it there and back.
  await paste(tab, text);
  const there = verdicts.filterOutput(text, "english", "pipeline").toString("utf8");
  for (const direction of ["velkor", "english"]) {
    await tab.click("#swap");
    await settled(tab);
    const checked = await tab.$eval('input[name="direction"]:checked', (radio) => radio.value);
    const label = await textOf(tab, "#source-label");
    const wanted = direction === "velkor" ? ["1", "Velkor"] : ["0", "English"];
    verdicts.check(`⇄ switches the direction to ${direction === "velkor" ? "Velkor to English" : "English to Velkor"}`,
      checked === wanted[0] && label === wanted[1], `direction ${checked}, input box named ${label}`);
    const inBox = await valueOf(tab, "#source");
    const expected = direction === "velkor" ? there : verdicts.filterOutput(there, "velkor", "pipeline").toString("utf8");
    verdicts.check(`⇄ moves the translation into the input box (to ${direction})`, inBox === expected,
      `${JSON.stringify(inBox)} against ${JSON.stringify(expected)}`);
    await verdicts.checkShown(tab, `the swapped text translated (to ${direction})`, expected,
      direction === "velkor" ? "velkor" : "english", "pipeline");
  }

  // Pressed before the box's new text is translated, ⇄ swaps that text's translation, not the one shown.
  const newer = "The policeman's friends laughed at the girl.\n";
  await tab.$eval("#source", (box, value) => {
    box.value = value;
    box.dispatchEvent(new Event("input", { bubbles: true }));
    document.getElementById("swap").click();
  }, newer);
  await settled(tab);
  const swappedNewer = await valueOf(tab, "#source");
  const newerThere = verdicts.filterOutput(newer, "english", "pipeline").toString("utf8");
  verdicts.check("⇄ pressed while a new text is being translated moves that text's translation",
    swappedNewer === newerThere, `${JSON.stringify(swappedNewer)} against ${JSON.stringify(newerThere)}`);
  await choose(tab, "direction", "english");
}
