// Draws the same at every run, for tests and benchmarks: `draw(range)` gives the next of a sequence of whole
// numbers below `range` that `seed` fixes.
export function drawFrom(seed) {
  let state = seed;
  return (range) => {
    // xorshift32: exact in 32-bit integers, so every run draws the same numbers.
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % range;
  };
}

// Texts the same at every run: `words`, each followed by one of `separators`, in an order drawn from `seed`,
// until `longEnough(size)` holds of the size that `measure` gives the parts so far.
export function drawnText({ words, separators, seed, measure, longEnough }) {
  const next = drawFrom(seed);
  const parts = [];
  for (let size = 0; !longEnough(size); ) {
    const part = words[next(words.length)] + separators[next(separators.length)];
    parts.push(part);
    size += measure(part);
  }
  return parts.join("");
}
