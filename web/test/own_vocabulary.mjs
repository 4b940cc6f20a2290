// A vocabulary of one's own: "Use your own vocabulary…" opens a vocabulary file, and the translation and the
// vocabulary table follow it as velkor-filter -f follows it, both ways; a bad file is reported with its line
// and velkor-filter's reason, and leaves the vocabulary in use as it is; one click goes back to the built-in
// table.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { choose, paste, settled, textOf } from "./driver.mjs";

// A phrase against a shorter key, a comment, a CR before a line end, an empty value, capitals.
const ownPairs = "# pairs of one's own\r\ngirl\tlassie\r\npick up\tgrab\npick\tchoose\nfriends\t\nPOLICEMAN\tcopper\n";
const badPairs = "girl\tlassie\n\nno tab on this line\n";
const text = "The GIRL will pick up the girls' friends, Pick upon a policeman. Lassie grab choose!\n";

// A vocabulary too big to lay out a row a pair: `count` pairs "k<letters>" to "v<letters>", the letters counting
// in base 26.
function manyPairs(count) {
  const lines = [];
  for (let n = 0; n < count; ++n) {
    const letters = n.toString(26).replace(/./g, (digit) => String.fromCharCode(97 + parseInt(digit, 26)));
    lines.push(`k${letters}\tv${letters}\n`);
  }
  return lines.join("");
}

const visiblePairs = (tab) =>
  tab.$$eval("#pairs tbody tr:not([hidden])", (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent).join("\t")));

async function chooseVocabulary(tab, path) {
  const [chooser] = await Promise.all([tab.waitForFileChooser(), tab.click("#own-vocabulary")]);
  await chooser.accept([path]);
}

// `flags` for velkor-filter, and how the check names them.
async function checkTable(tab, verdicts, label, flags, named) {
  const listed = await visiblePairs(tab);
  const expected = verdicts.runFilter(flags).toString("utf8").split("\n").slice(0, -1);
  verdicts.check(`${label}: the vocabulary table holds velkor-filter ${named}'s pairs, in its order`,
    JSON.stringify(listed) === JSON.stringify(expected), `${JSON.stringify(listed)} against ${JSON.stringify(expected)}`);
}

const classicDisabled = (tab) => tab.$eval('input[name="rules"][value="1"]', (radio) => radio.disabled);

export async function checkOwnVocabulary(tab, verdicts) {
  const folder = mkdtempSync(join(tmpdir(), "velkor-page-"));
  try {
    const own = join(folder, "mine.tsv");
    const bad = join(folder, "broken.tsv");
    writeFileSync(own, ownPairs);
    writeFileSync(bad, badPairs);
    await choose(tab, "direction", "english");
    await choose(tab, "rules", "classic");
    await paste(tab, text);
    await tab.$eval("#search", (field) => {
      field.value = "";
      field.dispatchEvent(new Event("input"));
    });
    await tab.waitForFunction(() => !document.getElementById("pair-count").textContent.includes("match"));

    await chooseVocabulary(tab, own);
    await tab.waitForFunction(() => document.getElementById("vocabulary-name").textContent.includes("mine.tsv"));
    await settled(tab);
    const label = "a vocabulary of one's own";
    await verdicts.checkShown(tab, `${label}: the translation follows it`, text, "english", "pipeline", own);
    await checkTable(tab, verdicts, label, ["-f", own, "--list"], "-f mine.tsv --list");
    const rules = await tab.$eval('input[name="rules"]:checked', (radio) => radio.value);
    verdicts.check(`${label}: the classic rules, which take the built-in table only, are turned off`,
      rules === "0" && (await classicDisabled(tab)), `rules ${rules}`);
    await choose(tab, "direction", "velkor");
    await settled(tab);
    await verdicts.checkShown(tab, `${label}: the way back follows it`, text, "velkor", "pipeline", own);

    await chooseVocabulary(tab, bad);
    await tab.waitForFunction(() => !document.getElementById("vocabulary-error").hidden);
    const said = await textOf(tab, "#vocabulary-error");
    const { status, said: filterSaid } = verdicts.refusal(["-f", bad]);
    const reason = filterSaid.slice(filterSaid.indexOf(`${bad}:`) + bad.length + 1).trim();
    verdicts.check("a bad vocabulary file: the page shows its line and velkor-filter's reason",
      status === 2 && reason.startsWith("3: ") && said.startsWith(`broken.tsv:${reason}. `),
      `${JSON.stringify(said)} against velkor-filter's ${JSON.stringify(filterSaid)}`);
    await paste(tab, text);
    await verdicts.checkShown(tab, "a bad vocabulary file leaves the one in use as it was", text, "velkor", "pipeline", own);

    // The page shows the first thousand pairs of a big vocabulary, and its search finds any of them.
    const big = join(folder, "big.tsv");
    writeFileSync(big, manyPairs(200_000));
    await chooseVocabulary(tab, big);
    await tab.waitForFunction(() => document.getElementById("vocabulary-name").textContent.includes("big.tsv"));
    const listing = verdicts.runFilter(["-f", big, "--list"]).toString("utf8").split("\n").slice(0, -1);
    const firstRows = await visiblePairs(tab);
    const bigCount = await textOf(tab, "#pair-count");
    verdicts.check("a vocabulary of 200,000 pairs: the table holds its first 1,000 pairs, and the count says so",
      JSON.stringify(firstRows) === JSON.stringify(listing.slice(0, 1000))
        && bigCount === "200,000 pairs; the first 1,000 are shown, search to find the others",
      `${firstRows.length} rows, ${JSON.stringify(bigCount)}`);
    const [lastKey] = listing.at(-1).split("\t");
    await tab.$eval("#search", (field, key) => {
      field.value = key;
      field.dispatchEvent(new Event("input"));
    }, lastKey);
    await tab.waitForFunction(() => document.getElementById("pair-count").textContent.includes("match"));
    const lastRows = await visiblePairs(tab);
    verdicts.check("a vocabulary of 200,000 pairs: the search finds its last pair",
      JSON.stringify(lastRows) === JSON.stringify([listing.at(-1)])
        && (await textOf(tab, "#pair-count")) === `1 of 200,000 pairs match “${lastKey}”`,
      `${JSON.stringify(lastRows)}, ${JSON.stringify(await textOf(tab, "#pair-count"))}`);
    await tab.$eval("#search", (field) => {
      field.value = "";
      field.dispatchEvent(new Event("input"));
    });

    await tab.click("#built-in-vocabulary");
    await tab.waitForFunction(() => document.getElementById("built-in-vocabulary").hidden);
    await settled(tab);
    await verdicts.checkShown(tab, "one click goes back to the built-in vocabulary", text, "velkor", "pipeline");
    await checkTable(tab, verdicts, "back to the built-in vocabulary", ["-l"], "-l");
    verdicts.check("back to the built-in vocabulary, the classic rules can be chosen again", !(await classicDisabled(tab)));
    await choose(tab, "direction", "english");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
