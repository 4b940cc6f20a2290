// The page's translator thread, at the end of the velkor package's module: the page's main thread only moves
// text, so that typing stays quick however long the text is. A block keeps these names apart from the
// package's own.
{
  const encoder = new TextEncoder();
  // A byte order mark at the start of a translation is part of it, not a hint to drop.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });

  // `input` is a text, or the bytes of a file, which are translated as velkor-filter does: bytes that are not
  // UTF-8 pass as they are, and show as U+FFFD.
  self.onmessage = ({ data: { input: given, toEnglish, classic } }) => {
    const started = performance.now();
    const input = typeof given === "string" ? encoder.encode(given) : given;
    try {
      const output = translate(input, { toEnglish, classic });
      const translation = decoder.decode(output);
      const milliseconds = performance.now() - started;
      // The bytes themselves go with the text, for saving as a file; they are handed over, not copied.
      postMessage({ translation, bytes: output, inputBytes: input.length, milliseconds }, [output.buffer]);
    } catch (error) {
      postMessage({ failure: error instanceof RangeError ? "memory" : error.message });
    }
  };

  postMessage({ version, vocabulary: vocabulary() });
}
