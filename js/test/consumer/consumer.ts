// A TypeScript caller of the package: tsc --noEmit --strict accepts its uses, and must reject each line that
// follows an expected-error comment, or it fails on that comment.
import { Translator, Vocabulary, VocabularyError, translate, version, vocabulary, type TranslateOptions } from "velkor";

const options: TranslateOptions = { toEnglish: true };
const text: string = translate("The girl", { classic: true });
const bytes: Uint8Array = translate(new TextEncoder().encode("The girl"), options);
const either: string | Uint8Array = translate(Math.random() < 0.5 ? "girl" : bytes);

const translator = new Translator({ toEnglish: false, classic: false });
const piece: string = translator.feed("The gi");
const rest = translator.finish();
const joined: string = piece + (typeof rest === "string" ? rest : new TextDecoder().decode(rest));
new Translator().free();

const firstPair: [string, string] = vocabulary()[0];
const release: string = version;
console.log(text, either, joined, firstPair, release);

const mine = new Vocabulary("hello\tahoy\n");
const fromBytes = new Vocabulary(new TextEncoder().encode("hello\tahoy\n"));
const fromPairs = Vocabulary.fromPairs(Object.entries({ hello: "ahoy" }));
const own: string = translate("hello", { toEnglish: true, vocabulary: mine });
new Translator({ vocabulary: fromPairs }).free();
const pairs: Array<[string, string]> = [...fromBytes];
const count: number = mine.size;
try {
  new Vocabulary("hello");
} catch (error) {
  if (error instanceof VocabularyError) console.log(error.line + 1, error.reason.length, error.message);
}
mine.free();
console.log(own, pairs, count);

// @ts-expect-error a number is no text
translate(5);
// @ts-expect-error the options are booleans
translate("girl", { toEnglish: "yes" });
// @ts-expect-error a string's translation is a string
const notBytes: Uint8Array = translate("girl");
// @ts-expect-error bytes' translation is bytes
const notText: string = new Translator().feed(bytes);
// @ts-expect-error the version is read, not written
version = "0.0.0";
// @ts-expect-error a vocabulary is made from a text, not from pairs
new Vocabulary([["hello", "ahoy"]]);
// @ts-expect-error the option is a Vocabulary, not its text
translate("hello", { vocabulary: "hello\tahoy" });
// @ts-expect-error a pair has two sides
Vocabulary.fromPairs([["hello"]]);
// @ts-expect-error the size is read, not written
mine.size = 3;
console.log(notBytes, notText);
