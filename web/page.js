// The translator page: the text goes to libvelkor, compiled to WebAssembly, as UTF-8 bytes, and its
// translation comes back as bytes too; both are the bytes the velkor programs read and write.
"use strict";

// Emscripten's script takes its settings from this object, so it is a `var` declared before that script.
var Module = {
  onRuntimeInitialized() {
    velkorPage.start();
  },
};

const velkorPage = (() => {
  // A short text is translated this long after the last key; a long one waits longer, so that typing into
  // a pasted megabyte does not translate it again at every key.
  const quietMilliseconds = 150;
  const extraMillisecondsPerMegabyte = 350;
  const searchQuietMilliseconds = 120;
  const pointerSize = 4;

  const encoder = new TextEncoder();
  // A byte order mark at the start of a translation is part of it, not a hint to drop.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const numbers = new Intl.NumberFormat("en");

  const byId = (id) => document.getElementById(id);
  const settings = byId("settings");
  const source = byId("source");
  const sourceLabel = byId("source-label");
  const translation = byId("translation");
  const translationLabel = byId("translation-label");
  const status = byId("translation-status");
  const announcer = byId("announcer");
  const search = byId("search");
  const pairCount = byId("pair-count");
  const pairRows = byId("pairs").tBodies[0];

  const languages = ["English", "Velkor"];
  let ready = false;
  let translationTimer = 0;
  let searchTimer = 0;

  const heapWord = (address) => new DataView(Module.HEAPU8.buffer).getUint32(address, true);

  function cString(address) {
    const heap = Module.HEAPU8;
    const end = heap.indexOf(0, address);
    return decoder.decode(heap.subarray(address, end));
  }

  // The translation of `text`, or null when the page's memory cannot hold it.
  function translate(text, direction, rules) {
    const input = encoder.encode(text);
    const inputAddress = Module._malloc(input.length + 1);
    const sizeAddress = Module._malloc(pointerSize);
    let result = null;
    if (inputAddress !== 0 && sizeAddress !== 0) {
      Module.HEAPU8.set(input, inputAddress);
      const outputAddress = Module._velkor_translate(direction, rules, inputAddress, input.length, sizeAddress);
      if (outputAddress !== 0) {
        // The heap may have grown meanwhile: Module.HEAPU8 is read afresh.
        const size = heapWord(sizeAddress);
        result = {
          text: decoder.decode(Module.HEAPU8.subarray(outputAddress, outputAddress + size)),
          inputBytes: input.length,
          outputBytes: size,
        };
        Module._free(outputAddress);
      }
    }
    Module._free(sizeAddress);
    Module._free(inputAddress);
    return result;
  }

  const chosen = (name) => Number(settings.elements[name].value);
  const bytes = (count) => `${numbers.format(count)} ${count === 1 ? "byte" : "bytes"}`;

  function showTranslation() {
    clearTimeout(translationTimer);
    if (!ready)
      return;
    const started = performance.now();
    const result = translate(source.value, chosen("direction"), chosen("rules"));
    if (result === null) {
      translation.value = "";
      status.textContent = "This text is too big for the memory of the page.";
    } else {
      translation.value = result.text;
      const milliseconds = performance.now() - started;
      status.dataset.milliseconds = milliseconds.toFixed(2);
      status.textContent =
        result.inputBytes === 0
          ? "Nothing to translate yet."
          : `${bytes(result.inputBytes)} in, ${bytes(result.outputBytes)} out, in ${milliseconds.toFixed(1)} ms`;
    }
    translation.setAttribute("aria-busy", "false");
  }

  function scheduleTranslation() {
    clearTimeout(translationTimer);
    translation.setAttribute("aria-busy", "true");
    const megabytes = source.value.length / (1024 * 1024);
    translationTimer = setTimeout(showTranslation, quietMilliseconds + extraMillisecondsPerMegabyte * megabytes);
  }

  function nameLanguages() {
    const direction = chosen("direction");
    sourceLabel.textContent = languages[direction];
    translationLabel.textContent = languages[1 - direction];
    source.placeholder = `Type or paste ${languages[direction]} here`;
  }

  async function copyTranslation() {
    try {
      await navigator.clipboard.writeText(translation.value);
      announcer.textContent = "Translation copied.";
    } catch {
      // Without clipboard access (some browsers refuse it to a page opened from disk), the old way still works.
      translation.select();
      announcer.textContent = document.execCommand("copy")
        ? "Translation copied."
        : "The translation is selected: press Ctrl+C to copy it.";
    }
  }

  function listVocabulary() {
    const slots = Module._malloc(2 * pointerSize);
    const rows = document.createDocumentFragment();
    const count = Module._velkor_vocabulary_size();
    for (let row = 0; row < count; ++row) {
      Module._velkor_vocabulary_pair(row, slots, slots + pointerSize);
      const words = [cString(heapWord(slots)), cString(heapWord(slots + pointerSize))];
      const line = document.createElement("tr");
      for (const word of words) line.insertCell().textContent = word;
      line.dataset.words = words.map((word) => word.toLowerCase()).join("\n");
      rows.append(line);
    }
    Module._free(slots);
    pairRows.replaceChildren(rows);
  }

  function filterVocabulary() {
    const query = search.value.trim();
    const wanted = query.toLowerCase();
    let shown = 0;
    for (const line of pairRows.rows) {
      line.hidden = !line.dataset.words.includes(wanted);
      shown += line.hidden ? 0 : 1;
    }
    const total = pairRows.rows.length;
    const all = `${numbers.format(total)} pairs`;
    pairCount.textContent = query === "" ? all : `${shown} of ${all} match “${query}”`;
  }

  function start() {
    byId("version").textContent = cString(Module._velkor_version());
    listVocabulary();
    filterVocabulary();
    ready = true;
    showTranslation();
  }

  settings.addEventListener("change", () => {
    nameLanguages();
    showTranslation();
  });
  source.addEventListener("input", scheduleTranslation);
  byId("copy").addEventListener("click", copyTranslation);
  search.addEventListener("input", () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(filterVocabulary, searchQuietMilliseconds);
  });
  // A browser may restore the settings of an earlier visit.
  nameLanguages();

  return { start };
})();
