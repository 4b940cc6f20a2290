// Texts the same at every run, for tests and benchmarks: `words`, each followed by one of `separators`, in an
// order drawn from `seed`, until `longEnough(size)` holds of the size that `measure` gives the parts so far.
export function drawnText({ words, separators, seed, measure, longEnough }) {
  let state = seed;
  const next = (range) => {
    // xorshift32: exact in 32-bit integers, so every run draws the same words.
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % range;
  };
  const parts = [];
  for (let size = 0; !longEnough(size); ) {
    const part = words[next(words.length)] + separators[next(separators.length)];
    parts.push(part);
    size += measure(part);
  }
  return parts.join("");
}
