// The page's translator thread, at the end of the velkor package's module: the page's main thread only moves
// text, so that typing stays quick however long the text is. A block keeps these names apart from the
// package's own.
{
  const encoder = new TextEncoder();
  // A byte order mark at the start of a translation is part of it, not a hint to drop.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  // The vocabulary of one's own that translations use, or null for the built-in table.
  let own = null;

  // `input` is a text, or the bytes of a file, which are translated as velkor-filter does: bytes that are not
  // UTF-8 pass as they are, and show as U+FFFD. A vocabulary of one's own takes the pipeline rules.
  function translateText({ input: given, toEnglish, classic }) {
    const started = performance.now();
    const input = typeof given === "string" ? encoder.encode(given) : given;
    try {
      const output = translate(input, own === null ? { toEnglish, classic } : { toEnglish, vocabulary: own });
      const translation = decoder.decode(output);
      const milliseconds = performance.now() - started;
      // The bytes themselves go with the text, for saving as a file; they are handed over, not copied.
      postMessage({ translation, bytes: output, inputBytes: input.length, milliseconds }, [output.buffer]);
    } catch (error) {
      postMessage({ failure: error instanceof RangeError ? "memory" : error.message });
    }
  }

  // `file`: the bytes of a vocabulary file, or null for the built-in table. A bad file leaves the vocabulary
  // in use as it is.
  function useVocabulary(file) {
    if (file === null) {
      own?.free();
      own = null;
      postMessage({ vocabulary: vocabulary(), own: false });
      return;
    }
    try {
      const made = new Vocabulary(file);
      own?.free();
      own = made;
      postMessage({ vocabulary: [...made], own: true });
    } catch (error) {
      if (error instanceof VocabularyError) postMessage({ refused: { line: error.line, reason: error.reason } });
      else postMessage({ refused: { reason: error instanceof RangeError ? "too big for the memory of the page" : error.message } });
    }
  }

  self.onmessage = ({ data }) => ("vocabularyFile" in data ? useVocabulary(data.vocabularyFile) : translateText(data));

  postMessage({ version, vocabulary: vocabulary() });
}
