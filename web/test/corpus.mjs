import { drawnText } from "../../js/test/drawn_text.mjs";

// A text of at least a megabyte of UTF-8, the same at every run: words of both languages, known and unknown,
// in every case, accented words, digits, punctuation and line ends, in an order drawn from a fixed seed.
const words = [
  "girl", "Girls", "FRIENDS", "policeman", "laughed", "the", "The", "bad", "MAD", "library",
  "dizzika", "Drubniks", "SMIRROKED", "mirrovik", "bashky", "attusha", "bliteka",
  "café", "Manœuvre", "naïve", "ÉCOLE", "garçon", "Straße", "日本",
  "table", "Wonderful", "xylophone", "qUICK", "a", "I", "O", "x", "don't", "girl's",
  "2026", "3rd", "e-mail", "(girl)", "girl.", "\"bad\"",
];
const separators = [" ", " ", " ", ", ", ". ", "; ", "\n", " -- ", "\t", "!\n\n"];

export function megabyteText(seed = 1, bytes = 1024 * 1024) {
  const encoder = new TextEncoder();
  return drawnText({
    words,
    separators,
    seed,
    measure: (part) => encoder.encode(part).length,
    longEnough: (size) => size >= bytes,
  });
}
