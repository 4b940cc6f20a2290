// The translator page's main thread. The translation itself runs in a worker, on the velkor package's module
// embedded in the page: this thread only hands the text over and shows what comes back, so that a key typed
// into a long text shows at once, and the translation follows. It runs after block_view.js, in the same
// strict script.
(() => {
  // From this many UTF-16 units on, a text is long enough for the page to say that it is translating it.
  const longText = 256 * 1024;
  const translatingLongText = "Translating a long text…";
  const searchQuietMilliseconds = 120;

  const numbers = new Intl.NumberFormat("en");
  const byId = (id) => document.getElementById(id);
  const settings = byId("settings");
  const source = byId("source");
  sourceEditor(source);
  const sourceLabel = byId("source-label");
  const translationBox = byId("translation");
  const translationView = blockView(translationBox);
  const translationLabel = byId("translation-label");
  const status = byId("translation-status");
  const actionNote = byId("action-note");
  const copyButton = byId("copy");
  const saveButton = byId("save");
  const fileNote = byId("file-note");
  const announcer = byId("announcer");
  const fileInput = byId("open-file");
  const search = byId("search");
  const pairCount = byId("pair-count");
  const pairTable = byId("pairs");
  const pairRows = pairTable.tBodies[0];
  const noMatch = byId("no-match");
  const vocabularyName = byId("vocabulary-name");
  const vocabularyInput = byId("vocabulary-file");
  const vocabularyError = byId("vocabulary-error");
  const builtInButton = byId("built-in-vocabulary");

  // The names of the two sides of the vocabulary in use: the built-in table's languages, or the two columns of
  // a vocabulary of one's own.
  const builtInSides = ["English", "Velkor"];
  let languages = builtInSides;
  // The file name of the vocabulary of one's own in use, or offered to the worker and not yet answered.
  let ownVocabulary = null;
  let offeredVocabulary = null;
  // A page opened from disk may start a module worker from a data: URL, but not from a file or a blob.
  const worker = new Worker(
    `data:text/javascript;charset=utf-8,${encodeURIComponent(byId("translator-module").textContent)}`,
    { type: "module" },
  );
  let ready = false;
  // The worker translates one text at a time; a text typed meanwhile waits for it, and only the newest one.
  let translating = false;
  let textChanged = false;
  let sendPending = false;
  // Whether the text was sent after a paste, a file or a new setting, not a key: that is announced.
  let announceNext = false;
  let lastSentLength = 0;
  const nothing = { translation: "", bytes: new Uint8Array(0) };
  let shown = nothing;
  let fileStem = "";
  // The bytes whose text the box holds, an opened file's or a translation's swapped into it, as long as the
  // box is left as it is: they are translated, not the box's text, which has its lines apart with "\n"
  // alone and shows bytes that are not UTF-8 as U+FFFD. `what` names them.
  let held = null;
  let searchTimer = 0;
  // ⇄ was pressed while the translation shown was of an older text than the box's: it swaps the box's own.
  let swapWanted = false;

  const chosen = (name) => Number(settings.elements[name].value);
  const bytes = (count) => `${numbers.format(count)} ${count === 1 ? "byte" : "bytes"}`;
  const asShown = new TextDecoder("utf-8", { ignoreBOM: true });
  const strictly = new TextDecoder("utf-8", { ignoreBOM: true, fatal: true });

  function isUtf8(content, text) {
    if (!text.includes("\uFFFD")) return true;
    try {
      strictly.decode(content);
      return true;
    } catch {
      return false;
    }
  }

  // Puts the text of the bytes `content` into the box, to be translated as those bytes until it is edited.
  // The worker starts on them while the text goes into the box.
  function hold(content, what, text) {
    held = { bytes: content, what, utf8: true };
    requestTranslation({ atOnce: true });
    text ??= asShown.decode(content);
    source.value = text;
    held.utf8 = isUtf8(content, text);
    fileNote.textContent = held.utf8
      ? ""
      : `${what} is not UTF-8: its translation, and a saved one, keep its bytes as they are, and the boxes show ` +
        "those that are not UTF-8 as �. Once you edit the text, it is translated as you see it, � included.";
    fileNote.hidden = held.utf8;
  }

  function textEdited() {
    if (held !== null && !held.utf8)
      fileNote.textContent = `The text is edited: it is translated as you see it, with � where ${held.what} was not UTF-8.`;
    if (source.classList.contains("empty")) fileNote.hidden = true;
    held = null;
  }

  function sendText() {
    const input = held?.bytes ?? source.value;
    const size = input.length;
    translating = true;
    textChanged = false;
    if (size >= longText) {
      status.textContent = `Translating ${numbers.format(size)} ${held === null ? "characters" : "bytes"}…`;
      if (announceNext || Math.abs(size - lastSentLength) >= longText) announcer.textContent = translatingLongText;
    }
    announceNext = false;
    lastSentLength = size;
    worker.postMessage({ input, toEnglish: chosen("direction") === 1, classic: chosen("rules") === 1 });
  }

  // A text typed goes to the worker after the frame that shows the change: reading and copying a long text
  // out of the box would hold that frame back, and the keys typed before it are sent together. Bytes held go
  // `atOnce`.
  function requestTranslation({ atOnce = false } = {}) {
    textChanged = true;
    actionNote.textContent = "";
    translationBox.setAttribute("aria-busy", "true");
    if (!ready || translating || sendPending) return;
    if (atOnce) {
      sendText();
      return;
    }
    sendPending = true;
    requestAnimationFrame(() =>
      setTimeout(() => {
        sendPending = false;
        if (textChanged && !translating) sendText();
      }),
    );
  }

  function receiveTranslation(result) {
    translating = false;
    // A newer text goes to the worker before this one is shown, so that both happen at once.
    if (textChanged) sendText();
    if ("failure" in result) {
      shown = nothing;
      translationView.show("");
      status.textContent =
        result.failure === "memory" ? "This text is too big for the memory of the page." : result.failure;
    } else {
      shown = result;
      translationView.show(result.translation);
      if (!translating) {
        status.dataset.milliseconds = result.milliseconds.toFixed(2);
        status.textContent =
          result.inputBytes === 0
            ? "Nothing to translate yet."
            : `${bytes(result.inputBytes)} in, ${bytes(result.bytes.length)} out, in ${result.milliseconds.toFixed(1)} ms`;
      }
    }
    copyButton.disabled = saveButton.disabled = shown.bytes.length === 0;
    if (swapWanted && !translating && !textChanged) swap();
    if (!translating) {
      translationBox.setAttribute("aria-busy", "false");
      if (announcer.textContent.endsWith(translatingLongText)) announcer.textContent = "The translation is ready.";
    }
  }

  function nameLanguages() {
    const direction = chosen("direction");
    sourceLabel.textContent = languages[direction];
    translationLabel.textContent = languages[1 - direction];
    pairTable.querySelectorAll(".side").forEach((side, index) => (side.textContent = languages[index]));
    const builtIn = ownVocabulary === null;
    const [from, to] = languages;
    const ways = builtIn ? [`${from} to ${to}`, `${to} to ${from}`] : ["As in the file", "The way back"];
    settings.querySelectorAll(".way").forEach((way, index) => (way.textContent = ways[index]));
    source.setAttribute("aria-placeholder", `Type or paste ${builtIn ? languages[direction] : `a text for ${ownVocabulary}`} here`);
    byId("direction-note").textContent = builtIn
      ? `Where several ${from} words share one ${to} word, the way back gives the first of them.`
      : "Where several pairs share one To, the way back gives the first of them.";
  }

  function swap() {
    swapWanted = translating || textChanged;
    if (swapWanted) return;
    const { translation, bytes } = shown;
    const what = held === null ? "The translation" : `The translation of ${held.what}`;
    settings.elements.direction.value = String(1 - chosen("direction"));
    nameLanguages();
    announceNext = true;
    hold(bytes, what, translation);
    announceBefore(`Swapped: ${languages[chosen("direction")]} to ${languages[1 - chosen("direction")]}.`);
  }

  // Says `message` before what the page says already, that it translates a long text, if it does.
  function announceBefore(message) {
    const long = announcer.textContent === translatingLongText;
    announcer.textContent = long ? `${message} ${translatingLongText}` : message;
  }

  async function copyTranslation() {
    const text = shown.translation;
    try {
      await navigator.clipboard.writeText(text);
      actionNote.textContent = "Translation copied.";
    } catch {
      // Without clipboard access (some browsers refuse it to a page opened from disk), the old way still works.
      const putText = (event) => {
        event.clipboardData.setData("text/plain", text);
        event.preventDefault();
      };
      document.addEventListener("copy", putText, { once: true });
      const copied = document.execCommand("copy");
      document.removeEventListener("copy", putText);
      actionNote.textContent = copied
        ? "Translation copied."
        : "The browser refused to copy: select the translation and press Ctrl+C.";
    }
  }

  function saveTranslation() {
    const language = languages[1 - chosen("direction")].toLowerCase();
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([shown.bytes], { type: "text/plain;charset=utf-8" }));
    link.download = `${fileStem || "translation"}.${language}.txt`;
    link.click();
    // The browser has taken the file once the click is handled.
    setTimeout(() => URL.revokeObjectURL(link.href));
    actionNote.textContent = `Translation saved as ${link.download}.`;
  }

  async function openFile(file) {
    if (file === undefined) return;
    let content;
    try {
      content = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      announcer.textContent = `${file.name} cannot be read: ${error.message}`;
      return;
    }
    announceNext = true;
    hold(content, file.name);
    fileStem = file.name.replace(/\.[^.]*$/, "");
    announceBefore(`${file.name} opened.${held.utf8 ? "" : ` ${fileNote.textContent}`}`);
  }

  const carriesFiles = (event) => event.dataTransfer?.types.includes("Files");

  // The pairs of the vocabulary in use, and each pair's words lowered and joined, for the search.
  let pairs = [];
  let searchedPairs = [];
  // Enough rows to scroll through: laying out a row for each pair of a vocabulary of a million would hold
  // the page up for many seconds. The search reaches every pair.
  const shownPairsAtMost = 1000;

  function listVocabulary(vocabulary) {
    pairs = vocabulary;
    searchedPairs = vocabulary.map((words) => words.map((word) => word.toLowerCase()).join("\n"));
  }

  function filterVocabulary() {
    const query = search.value.trim();
    const wanted = query.toLowerCase();
    const rows = document.createDocumentFragment();
    let matchingPairs = 0;
    for (let k = 0; k < pairs.length; ++k) {
      if (!searchedPairs[k].includes(wanted)) continue;
      matchingPairs += 1;
      if (matchingPairs > shownPairsAtMost) continue;
      const line = document.createElement("tr");
      for (const word of pairs[k]) line.insertCell().textContent = word;
      rows.append(line);
    }
    pairRows.replaceChildren(rows);
    const all = `${numbers.format(pairs.length)} pairs`;
    const firstShown = matchingPairs > shownPairsAtMost
      ? `; the first ${numbers.format(shownPairsAtMost)} are shown, search to find the others` : "";
    if (query === "") pairCount.textContent = `${all}${firstShown}`;
    else if (matchingPairs === 0) pairCount.textContent = `None of the ${all} matches “${query}”`;
    else pairCount.textContent = `${numbers.format(matchingPairs)} of ${all} match “${query}”${firstShown}`;
    pairTable.hidden = matchingPairs === 0;
    noMatch.hidden = matchingPairs > 0;
    noMatch.textContent = matchingPairs > 0 ? "" : `No pair matches “${query}”.`;
  }

  function start({ version, vocabulary }) {
    byId("version").textContent = version;
    listVocabulary(vocabulary);
    filterVocabulary();
    ready = true;
    requestTranslation();
  }

  function offerVocabulary(file) {
    offeredVocabulary = file?.name ?? null;
    if (file === null) {
      worker.postMessage({ vocabularyFile: null });
      return;
    }
    file.arrayBuffer().then(
      (content) => worker.postMessage({ vocabularyFile: new Uint8Array(content) }),
      (error) => refuseVocabulary({ reason: error.message }),
    );
  }

  // The worker's answer to offerVocabulary: the pairs of the vocabulary that it now uses.
  function changeVocabulary({ vocabulary, own }) {
    ownVocabulary = own ? offeredVocabulary : null;
    languages = own ? ["From", "To"] : builtInSides;
    const classic = settings.querySelector('input[name="rules"][value="1"]');
    // The classic rules are the velkor program's, on its own table.
    if (own && classic.checked) settings.elements.rules.value = "0";
    classic.disabled = own;
    nameLanguages();
    listVocabulary(vocabulary);
    filterVocabulary();
    vocabularyName.textContent = own ? `Your own vocabulary, ${ownVocabulary}.` : "The built-in vocabulary.";
    builtInButton.hidden = !own;
    vocabularyError.hidden = true;
    announceNext = true;
    requestTranslation();
  }

  // A vocabulary file that cannot be used, as velkor-filter reports it: its name, the line and the reason.
  function refuseVocabulary({ line, reason }) {
    const where = line === undefined ? offeredVocabulary : `${offeredVocabulary}:${line}`;
    const inUse = ownVocabulary === null ? "the built-in vocabulary" : ownVocabulary;
    vocabularyError.textContent = `${where}: ${reason}. The page still translates with ${inUse}.`;
    vocabularyError.hidden = false;
  }

  worker.onmessage = ({ data }) => {
    if ("version" in data) start(data);
    else if ("vocabulary" in data) changeVocabulary(data);
    else if ("refused" in data) refuseVocabulary(data.refused);
    else receiveTranslation(data);
  };
  worker.onerror = (event) => {
    status.textContent = `The translator could not start in this browser${event.message ? `: ${event.message}` : "."}`;
  };
  settings.addEventListener("change", () => {
    nameLanguages();
    announceNext = true;
    requestTranslation();
  });
  source.addEventListener("input", () => {
    textEdited();
    requestTranslation();
  });
  // The box's name is no <label>, which only a form control has: a click on it still puts the caret in the box.
  sourceLabel.addEventListener("click", () => source.focus());
  copyButton.addEventListener("click", copyTranslation);
  saveButton.addEventListener("click", saveTranslation);
  byId("swap").addEventListener("click", swap);
  byId("open").addEventListener("click", () => fileInput.click());
  byId("own-vocabulary").addEventListener("click", () => vocabularyInput.click());
  vocabularyInput.addEventListener("change", () => {
    if (vocabularyInput.files.length > 0) offerVocabulary(vocabularyInput.files[0]);
    vocabularyInput.value = "";
  });
  builtInButton.addEventListener("click", () => offerVocabulary(null));
  fileInput.addEventListener("change", () => {
    openFile(fileInput.files[0]);
    // The same file chosen again is a change too.
    fileInput.value = "";
  });
  document.addEventListener("dragover", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });
  search.addEventListener("input", () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(filterVocabulary, searchQuietMilliseconds);
  });
  // A browser may restore the settings of an earlier visit.
  nameLanguages();
})();
