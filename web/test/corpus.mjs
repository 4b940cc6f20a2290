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
  let state = seed;
  const next = (range) => {
    // xorshift32: exact in 32-bit integers, so every run draws the same words.
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % range;
  };
  const encoder = new TextEncoder();
  const parts = [];
  let size = 0;
  while (size < bytes) {
    const part = words[next(words.length)] + separators[next(separators.length)];
    parts.push(part);
    size += encoder.encode(part).length;
  }
  return parts.join("");
}
