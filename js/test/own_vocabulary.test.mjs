// Vocabularies of one's own: Vocabulary and Vocabulary.fromPairs against velkor-filter -f on the same file, for
// tables of rule cases and bad files and for random vocabularies and texts cut anywhere.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { Translator, Vocabulary, VocabularyError, translate, vocabulary } from "velkor";
import { drawFrom } from "./drawn_text.mjs";
import { filterOutput, filterRun, utf8 } from "./support.mjs";

const folder = mkdtempSync(join(tmpdir(), "velkor-vocabulary-"));
after(() => rmSync(folder, { recursive: true, force: true }));

let files = 0;
// A file of the bytes or string `data`, for velkor-filter -f.
function vocabularyFile(data) {
  const path = join(folder, `mine${++files}.tsv`);
  writeFileSync(path, data);
  return path;
}

const decode = (bytes) => new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);
const joinBytes = (pieces) => Uint8Array.from(pieces.flatMap((piece) => [...piece]));

// The pairs velkor-filter loads from the file, as --list shows them.
const filterPairs = (path) =>
  decode(filterOutput(["-f", path, "--list"], new Uint8Array(0)))
    .split("\n")
    .slice(0, -1)
    .map((line) => line.split("\t"));

// translate() and Translators fed chunks cut at each list of places in `cutLists`, of the bytes and of the
// string `text`, both ways, give velkor-filter -f's bytes.
function assertTranslatesAsTheFilter(path, mine, text, cutLists) {
  for (const [toEnglish, args] of [[false, []], [true, ["-n"]]]) {
    const expected = filterOutput(["-f", path, ...args], utf8(text));
    const options = { toEnglish, vocabulary: mine };
    assert.deepEqual(utf8(translate(text, options)), expected, `string, toEnglish ${toEnglish}`);
    assert.deepEqual(translate(utf8(text), options), expected, `bytes, toEnglish ${toEnglish}`);
    for (const cuts of cutLists) {
      for (const given of [text, utf8(text)]) {
        const edges = [0, ...cuts.map((cut) => Math.min(cut, given.length)).sort((a, b) => a - b), given.length];
        const translator = new Translator(options);
        const pieces = edges.slice(1).map((end, index) => translator.feed(given.slice(edges[index], end)));
        pieces.push(translator.finish());
        const result = typeof given === "string" ? utf8(pieces.join("")) : joinBytes(pieces);
        assert.deepEqual(result, expected, `${typeof given} cut at ${edges}, toEnglish ${toEnglish}`);
      }
    }
  }
}

// Each vocabulary with a text that shows its rule.
const ruleCases = {
  "a phrase against a shorter key": [
    "pick\tgrab\npick up\tsobirat\nup\tdown\n",
    "pick up, pick upon, Pick Up, PICK UP, pick  up, pick-up, pickup",
  ],
  "overlapping keys, the longest wins": [
    "old\tstary\nold man\tded\nold man river\tflow\nman\tchelloveck\n",
    "old man river, old man riverside, old mans, old, man old",
  ],
  "ties, the first pair wins": ["girl\tdizzika\nGIRL\tdevotchka\ngirl\tptitsa\n", "girl Girl GIRL gIRL"],
  "case patterns": [
    "friend\tdrubnik\nx\tzed\nhi there\tgood day\n",
    "friend Friend FRIEND fRIEND FrIeNd x X hi there Hi there HI THERE hI THERE",
  ],
  "bytes above 0x7F": [
    "café\tkafe\nStraße\tulitsa\nnaïve\tprosty\nber\tbear\n",
    "café CAFÉ Café cafés Straße STRASSE straße naïve NAÏVE ber Über über 😀ber ber😀",
  ],
  "an empty value deletes": ["darn\t\ndrat it\t\n", "Oh darn, drat it! DARN. darnit"],
  "CRLF and comments": [
    "# a comment\r\n\r\nhello\tahoy\r\n#hello\tnever\nbye\tfarewell\r\n",
    "hello bye #hello Hello\r\n",
  ],
  "keys that can never match": [
    "cd \tdisc\n-ish\tlike\n'tis\tit is\n9lives\tcat\nok\tfine\n",
    "cd player, blue-ish, 'tis so, 9lives ok",
  ],
  "hyphens and apostrophes inside keys": [
    "don't\tnever\nself-abuser\tsammy\nin-out in-out\tsex\n",
    "don't DON'T Don't self-abuser IN-OUT IN-OUT in-out in",
  ],
  "values that are phrases back": [
    "apology\tappy polly loggy\nheaven\tbog and all his angels\n",
    "Appy polly loggy, bog and all his angels! APPY POLLY LOGGY",
  ],
};

for (const [name, [file, text]] of Object.entries(ruleCases)) {
  test(`own vocabulary: ${name}, as velkor-filter -f, cut at every place`, () => {
    const path = vocabularyFile(file);
    const everyPlace = Array.from({ length: utf8(text).length + 1 }, (_, cut) => [cut]);
    for (const mine of [new Vocabulary(file), new Vocabulary(utf8(file))])
      assertTranslatesAsTheFilter(path, mine, text, everyPlace);
  });
}

test("own vocabulary: the rules themselves, so that a filter and package wrong in the same way still fail", () => {
  const mine = new Vocabulary("pick\tgrab\npick up\tsobirat\nold man\tded\nskeleton-key\tpolyclef\n");
  assert.equal(
    translate("The OLD MAN will pick up the skeleton-key, old manner, pick upon, Pick.", { vocabulary: mine }),
    "The DED will sobirat the polyclef, old manner, grab upon, Grab.",
  );
  const back = Vocabulary.fromPairs([
    ["apology", "appy polly loggy"],
    ["sorry", "appy polly loggy"],
    ["lipstick", "goober-muck"],
    ["dick", "Dick"],
  ]);
  assert.equal(
    translate("Appy polly loggy for the GOOBER-MUCK", { toEnglish: true, vocabulary: back }),
    "Apology for the LIPSTICK",
  );
  assert.equal(translate("dick", { vocabulary: back }), "Dick");
});

// A file that is not well formed, with its bad line.
const badFiles = {
  "no tab": ["hello\tahoy\nhello ahoy\n", 2],
  "more than one tab": ["hello\tahoy\tthere\n", 1],
  "an empty key": ["hello\tahoy\n\tnothing\n", 2],
  "a key longer than 255 bytes": [`${"x".repeat(255)}\tlong\n${"é".repeat(128)}\ttoo long\n`, 2],
  "after comments and empty lines": ["# mine\n\n#\n\nhello\tahoy\nbye\n", 6],
  "lines ending in CRLF": ["hello\tahoy\r\n\r\n\tahoy\r\n", 3],
  "a last line without its line end": ["hello\tahoy\nbye", 2],
};

test("new Vocabulary: a bad file is a VocabularyError with velkor-filter's line and reason", () => {
  for (const [name, [file, line]] of Object.entries(badFiles)) {
    const path = vocabularyFile(file);
    // Nothing to translate: velkor-filter stops at the bad file, before it reads its input.
    const run = filterRun(["-f", path], new Uint8Array(0));
    assert.equal(run.status, 2, name);
    assert.equal(run.stdout.length, 0, name);
    const prefix = `velkor-filter: ${path}:${line}: `;
    assert.ok(run.stderr.startsWith(prefix) && run.stderr.endsWith("\n"), `${name}: ${run.stderr}`);
    const reason = run.stderr.slice(prefix.length, -1);
    for (const given of [file, utf8(file)]) {
      assert.throws(
        () => new Vocabulary(given),
        (error) =>
          error instanceof VocabularyError &&
          error instanceof Error &&
          error.name === "VocabularyError" &&
          error.line === line &&
          error.reason === reason &&
          error.message === `velkor: line ${line}: ${reason}`,
        name,
      );
    }
  }
});

// Pairs that break a file's rules, with the bad pair's number.
const badPairs = {
  "an empty key": [[["hello", "ahoy"], ["", "nothing"]], 2],
  "a key longer than 255 bytes": [[["x".repeat(255), "long"], ["é".repeat(128), "too long"]], 2],
  "a tab in a key": [[["hel\tlo", "ahoy"]], 1],
  "a tab in a value": [[["a", "b"], ["c", "d"], ["hello", "ah\toy"]], 3],
  "a line feed in a value": [[["hello", "ahoy\n"]], 1],
  "a carriage return in a key": [[["a", "b"], ["hello\r", "ahoy"]], 2],
};

test("Vocabulary.fromPairs: a bad pair is a VocabularyError with its number", () => {
  for (const [name, [pairs, number]] of Object.entries(badPairs)) {
    for (const given of [pairs, pairs.map(([key, value]) => [utf8(key), value])]) {
      assert.throws(
        () => Vocabulary.fromPairs(given),
        (error) =>
          error instanceof VocabularyError &&
          error.line === number &&
          error.message === `velkor: pair ${number}: ${error.reason}`,
        name,
      );
    }
    assert.equal(Vocabulary.fromPairs(pairs.slice(0, number - 1)).size, number - 1, `${name}: the pairs before`);
  }
});

test("Vocabulary: its size and its pairs in the file's order, as velkor-filter --list shows them", () => {
  const file = "# mine\r\nhello\tahoy\r\n\ncafé\tkafe\nhello\tsecond\nbye\t\n";
  const listed = filterPairs(vocabularyFile(file));
  assert.deepEqual(listed, [["hello", "ahoy"], ["café", "kafe"], ["hello", "second"], ["bye", ""]]);
  for (const mine of [new Vocabulary(file), new Vocabulary(utf8(file)), Vocabulary.fromPairs(listed)]) {
    assert.equal(mine.size, 4);
    assert.deepEqual([...mine], listed);
  }
  const entries = Vocabulary.fromPairs(new Map([["hello", "ahoy"], ["bye", utf8("farewell")]]));
  assert.deepEqual([...entries], [["hello", "ahoy"], ["bye", "farewell"]]);
  assert.equal(new Vocabulary("").size, 0);
  assert.deepEqual([...Vocabulary.fromPairs([])], []);
});

test("Vocabulary: the built-in table through its own list gives its translations", () => {
  const listing = filterOutput(["--list"], new Uint8Array(0));
  const path = vocabularyFile(listing);
  const mine = new Vocabulary(listing);
  assert.deepEqual([...mine], vocabulary());
  const words = vocabulary().flat();
  const draw = drawFrom(3);
  const cases = [(word) => word, (word) => word.toUpperCase(), (word) => word[0].toUpperCase() + word.slice(1)];
  const text = Array.from({ length: 20_000 }, () => cases[draw(3)](words[draw(words.length)])).join(" ");
  assertTranslatesAsTheFilter(path, mine, text, [[draw(text.length), draw(text.length)]]);
});

test("translate and Translator: the classic rules take no vocabulary", () => {
  const mine = new Vocabulary("hello\tahoy\n");
  const refused = (error) => error instanceof TypeError && /classic/.test(error.message);
  assert.throws(() => translate("hello", { classic: true, vocabulary: mine }), refused);
  assert.throws(() => translate(utf8("hello"), { toEnglish: true, classic: true, vocabulary: mine }), refused);
  assert.throws(() => new Translator({ classic: true, vocabulary: mine }), refused);
  assert.equal(translate("hello", { classic: false, vocabulary: mine }), "ahoy");
  assert.equal(translate("HELLO", { classic: true, vocabulary: undefined }), "Hello");
});

test("Vocabulary: what is not a text or pairs is a TypeError", () => {
  const cases = [
    ["a number", () => new Vocabulary(5), /new Vocabulary\(\) takes a string or a Uint8Array, not number 5/],
    ["nothing", () => new Vocabulary(), /not undefined/],
    ["an ArrayBuffer", () => new Vocabulary(new ArrayBuffer(4)), /not an ArrayBuffer/],
    ["pairs a number", () => Vocabulary.fromPairs(3), /iterable of \[from, to\] pairs, not number 3/],
    ["pairs null", () => Vocabulary.fromPairs(null), /not null/],
    ["an object", () => Vocabulary.fromPairs({ hello: "ahoy" }), /not an Object/],
    ["a string for a pair", () => Vocabulary.fromPairs(["ab"]), /pair 1 must be an array \[from, to\], not a string/],
    ["one side", () => Vocabulary.fromPairs([["a", "b"], ["c"]]), /pair 2 must be an array/],
    ["three sides", () => Vocabulary.fromPairs([["a", "b", "c"]]), /pair 1 must be an array/],
    ["a number for a side", () => Vocabulary.fromPairs([["a", 3]]), /pair 1 takes a string or a Uint8Array, not number 3/],
    ["a text for the option", () => translate("hello", { vocabulary: "hello\tahoy" }), /option vocabulary must be a/],
    ["pairs for the option", () => new Translator({ vocabulary: vocabulary() }), /option vocabulary must be a/],
  ];
  for (const [name, call, message] of cases)
    assert.throws(call, (error) => error instanceof TypeError && message.test(error.message), name);
});

test("Vocabulary: free() releases it; translators made with it go on, and using it after is an Error", () => {
  const mine = new Vocabulary("hello\tahoy\ngood night\tfair winds\n");
  const translator = new Translator({ vocabulary: mine });
  assert.equal(translator.feed("hello, good ni"), "ahoy, ");
  mine.free();
  mine.free();
  new Vocabulary(Array.from({ length: 1000 }, (_, n) => `w${n}\tv${n}`).join("\n")).free();
  assert.equal(translator.feed("ght") + translator.finish(), "fair winds");
  for (const [name, use] of [
    ["translate", () => translate("hello", { vocabulary: mine })],
    ["Translator", () => new Translator({ vocabulary: mine })],
    ["size", () => mine.size],
    ["pairs", () => [...mine]],
  ])
    assert.throws(use, (error) => error instanceof Error && /Vocabulary is freed/.test(error.message), name);
});

// Random vocabularies: short words, phrases of them, their prefixes, case variants and duplicates, characters
// outside ASCII, empty values and keys that can never match; texts of their sides in every case, run together
// or apart, among other characters.
function drawVocabulary(draw) {
  const pick = (list) => list[draw(list.length)];
  const letters = ["a", "b", "e", "o", "r", "s", "t", "X", "é", "ß", "😀"];
  const words = Array.from({ length: 3 + draw(23) }, () =>
    Array.from({ length: 1 + draw(4) }, () => pick(letters)).join(""),
  );
  const swapCase = (text) => [...text].map((c) => (c === c.toLowerCase() ? c.toUpperCase() : c.toLowerCase())).join("");
  const keys = [...words];
  for (let extra = draw(11); extra > 0; --extra) {
    const key = pick(keys);
    keys.push(
      [
        () => pick(words) + pick([" ", "-", "'", "  ", ", "]) + pick(words),
        () => [...key].slice(0, 1 + draw([...key].length)).join(""),
        () => swapCase(key),
        () => pick(["1", "-", " "]) + pick(words),
        () => key,
      ][draw(5)](),
    );
  }
  const values = ["", "v", "Val", "two words", "OUT", "ünï", "x-y", ...words];
  return keys.map((key) => [key, pick(values)]);
}

function drawText(draw, pairs, length) {
  const pick = (list) => list[draw(list.length)];
  const sides = [...pairs.flat().filter((side) => side !== ""), "zz", "\uD83D"];
  const separators = [" ", "", ", ", "-", "'", "\n", "\r\n", "9", "é", "  "];
  const cases = [(s) => s, (s) => s.toUpperCase(), (s) => s.toLowerCase(), (s) => s[0].toUpperCase() + s.slice(1)];
  let text = "";
  while (text.length < length) text += pick(cases)(pick(sides)) + pick(separators);
  return text;
}

function asFile(draw, pairs) {
  const lines = pairs.map(([key, value]) => `${key}\t${value}${draw(2) ? "\r\n" : "\n"}`);
  const notes = ["\n", "# note\n", "#x\ty\n"];
  for (let count = draw(4); count > 0; --count) lines.splice(draw(lines.length + 1), 0, notes[draw(notes.length)]);
  return lines.join("");
}

test("own vocabulary: 60 random vocabularies and texts cut anywhere, as velkor-filter -f", () => {
  for (let seed = 1; seed <= 60; ++seed) {
    const draw = drawFrom(seed * 7919);
    const pairs = drawVocabulary(draw);
    const file = asFile(draw, pairs);
    const path = vocabularyFile(file);
    const parsed = draw(2) ? new Vocabulary(file) : new Vocabulary(utf8(file));
    assert.deepEqual([...parsed], pairs, `seed ${seed}`);
    assert.deepEqual(filterPairs(path), pairs, `seed ${seed}`);
    const text = drawText(draw, pairs, [40, 300, 3000][draw(3)]);
    for (const mine of [parsed, Vocabulary.fromPairs(pairs)]) {
      const cutLists = [1, 2, 3].map(() => [draw(text.length + 1), draw(text.length + 1)]);
      assertTranslatesAsTheFilter(path, mine, text, cutLists);
    }
  }
});

test("own vocabulary: 100,000 pairs, some of them phrases, on a text longer than a piece", () => {
  // Keys of letters alone, n written in base 26 after a "w", and values "v" and the same letters.
  const letters = (n) => n.toString(26).replace(/./g, (digit) => String.fromCharCode(97 + parseInt(digit, 26)));
  const pairs = Array.from({ length: 100_000 }, (_, n) => [`w${letters(n)}`, `v${letters(n)}`]);
  for (let n = 0; n < 1000; n += 7) pairs.push([`${pairs[n][0]} ${pairs[n + 1][0]}`, "phrase"]);
  const file = pairs.map(([key, value]) => `${key}\t${value}\n`).join("");
  const path = vocabularyFile(file);
  const mine = new Vocabulary(file);
  assert.equal(mine.size, pairs.length);
  assert.equal(Vocabulary.fromPairs(pairs).size, pairs.length);
  const draw = drawFrom(100);
  const text = Array.from({ length: 120_000 }, () => pairs[draw(pairs.length)][draw(2)].toUpperCase()).join(" ");
  assertTranslatesAsTheFilter(path, mine, text, [[draw(text.length), draw(text.length)]]);
});

test("own vocabulary: values far longer than their keys, on a text longer than a piece", () => {
  // The output bound grows with the longest value for the shortest key: such a text is fed in shorter pieces.
  const file = `x\t${"Y".repeat(60_000)}\nab\tc\n`;
  const path = vocabularyFile(file);
  const text = `${"x ".repeat(10)}${"zz ab ".repeat(200_000)}`;
  assert.equal(filterOutput(["-f", path], utf8(text)).length, 10 * 60_001 + 200_000 * 5);
  assertTranslatesAsTheFilter(path, new Vocabulary(file), text, [[1_000_001]]);
});
