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
  const announcer = byId("announcer");
  const fileInput = byId("open-file");
  const search = byId("search");
  const pairCount = byId("pair-count");
  const pairRows = byId("pairs").tBodies[0];

  const languages = ["English", "Velkor"];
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
  // A text box keeps its lines apart with "\n" alone: an opened file's own line ends are kept for its
  // translation as long as its text in the box is left as it is.
  let opened = { text: "", inBox: null };
  let searchTimer = 0;

  const chosen = (name) => Number(settings.elements[name].value);
  const bytes = (count) => `${numbers.format(count)} ${count === 1 ? "byte" : "bytes"}`;

  function sendText() {
    const inBox = source.value;
    const text = inBox === opened.inBox ? opened.text : inBox;
    translating = true;
    textChanged = false;
    if (text.length >= longText) {
      status.textContent = `Translating ${numbers.format(text.length)} characters…`;
      if (announceNext || Math.abs(text.length - lastSentLength) >= longText)
        announcer.textContent = translatingLongText;
    }
    announceNext = false;
    lastSentLength = text.length;
    worker.postMessage({ text, toEnglish: chosen("direction") === 1, classic: chosen("rules") === 1 });
  }

  // The text goes to the worker after the frame that shows the change: reading and copying a long text out of
  // the box would hold that frame back, and the keys typed before it are sent together.
  function requestTranslation() {
    textChanged = true;
    translationBox.setAttribute("aria-busy", "true");
    if (!ready || translating || sendPending) return;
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
    if (!translating) {
      translationBox.setAttribute("aria-busy", "false");
      if (announcer.textContent === translatingLongText) announcer.textContent = "The translation is ready.";
    }
  }

  function nameLanguages() {
    const direction = chosen("direction");
    sourceLabel.textContent = languages[direction];
    translationLabel.textContent = languages[1 - direction];
    source.setAttribute("aria-placeholder", `Type or paste ${languages[direction]} here`);
  }

  async function copyTranslation() {
    const text = shown.translation;
    try {
      await navigator.clipboard.writeText(text);
      announcer.textContent = "Translation copied.";
    } catch {
      // Without clipboard access (some browsers refuse it to a page opened from disk), the old way still works.
      const putText = (event) => {
        event.clipboardData.setData("text/plain", text);
        event.preventDefault();
      };
      document.addEventListener("copy", putText, { once: true });
      const copied = document.execCommand("copy");
      document.removeEventListener("copy", putText);
      announcer.textContent = copied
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
    announcer.textContent = `Translation saved as ${link.download}.`;
  }

  async function openFile(file) {
    if (file === undefined) return;
    try {
      const text = new TextDecoder("utf-8", { ignoreBOM: true }).decode(await file.arrayBuffer());
      source.value = text;
      opened = { text, inBox: source.value };
    } catch (error) {
      announcer.textContent = `${file.name} cannot be read: ${error.message}`;
      return;
    }
    fileStem = file.name.replace(/\.[^.]*$/, "");
    announcer.textContent = `${file.name} opened.`;
    announceNext = true;
    requestTranslation();
  }

  const carriesFiles = (event) => event.dataTransfer?.types.includes("Files");

  function listVocabulary(pairs) {
    const rows = document.createDocumentFragment();
    for (const words of pairs) {
      const line = document.createElement("tr");
      for (const word of words) line.insertCell().textContent = word;
      line.dataset.words = words.map((word) => word.toLowerCase()).join("\n");
      rows.append(line);
    }
    pairRows.replaceChildren(rows);
  }

  function filterVocabulary() {
    const query = search.value.trim();
    const wanted = query.toLowerCase();
    let shownPairs = 0;
    for (const line of pairRows.rows) {
      line.hidden = !line.dataset.words.includes(wanted);
      shownPairs += line.hidden ? 0 : 1;
    }
    const total = pairRows.rows.length;
    const all = `${numbers.format(total)} pairs`;
    pairCount.textContent = query === "" ? all : `${shownPairs} of ${all} match “${query}”`;
  }

  function start({ version, vocabulary }) {
    byId("version").textContent = version;
    listVocabulary(vocabulary);
    filterVocabulary();
    ready = true;
    requestTranslation();
  }

  worker.onmessage = ({ data }) => ("vocabulary" in data ? start(data) : receiveTranslation(data));
  worker.onerror = (event) => {
    status.textContent = `The translator could not start in this browser${event.message ? `: ${event.message}` : "."}`;
  };
  settings.addEventListener("change", () => {
    nameLanguages();
    announceNext = true;
    requestTranslation();
  });
  source.addEventListener("input", requestTranslation);
  // The box's name is no <label>, which only a form control has: a click on it still puts the caret in the box.
  sourceLabel.addEventListener("click", () => source.focus());
  byId("copy").addEventListener("click", copyTranslation);
  byId("save").addEventListener("click", saveTranslation);
  byId("open").addEventListener("click", () => fileInput.click());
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
