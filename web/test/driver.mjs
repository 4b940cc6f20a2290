// Opens the translator page in the system's Chromium and works it as a user does: clicks, keys and pastes.
// Every console error, page error and request for anything but the page itself is recorded in `problems`;
// such a request is refused, so that nothing ever leaves the machine.
import { resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const repository = resolve(fileURLToPath(import.meta.url), "../../..");
export const defaultPage = resolve(repository, "build/wasm/velkor.html");

export const directionNames = { english: "English to Velkor", velkor: "Velkor to English" };

const settingValues = {
  direction: { english: "0", velkor: "1" },
  rules: { pipeline: "0", classic: "1" },
};

// Counts, in window.velkorMainThreadWebAssembly, what the page compiles to WebAssembly on its main thread.
function countMainThreadWebAssembly() {
  window.velkorMainThreadWebAssembly = 0;
  const counted = (original) =>
    new Proxy(original, {
      apply(...call) {
        ++window.velkorMainThreadWebAssembly;
        return Reflect.apply(...call);
      },
      construct(...call) {
        ++window.velkorMainThreadWebAssembly;
        return Reflect.construct(...call);
      },
    });
  for (const name of ["Module", "compile", "compileStreaming", "instantiate", "instantiateStreaming"])
    WebAssembly[name] = counted(WebAssembly[name]);
}

export async function openPage(pageFile) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    // CI runs as root, where Chromium's sandbox cannot start.
    args: ["--no-sandbox"],
  });
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  const url = pathToFileURL(pageFile).href;
  const problems = [];
  tab.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  tab.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  await tab.setRequestInterception(true);
  tab.on("request", (request) => {
    // The page itself, and what the page makes of its own bytes (its worker, a file to save), are no network.
    if (request.url() === url || /^(data|blob):/.test(request.url())) {
      request.continue();
    } else {
      problems.push(`request: ${request.url().slice(0, 120)}`);
      request.abort();
    }
  });
  await tab.evaluateOnNewDocument(countMainThreadWebAssembly);
  await tab.goto(url, { waitUntil: "load" });
  await settled(tab);
  return { browser, tab, problems };
}

// Waits until the translation shown is that of the text in the input box.
export async function settled(tab) {
  await tab.waitForSelector('#translation[aria-busy="false"]', { timeout: 30000 });
}

export async function choose(tab, setting, name) {
  await tab.click(`input[name="${setting}"][value="${settingValues[setting][name]}"]`);
}

// Puts `text` into the input box at once, as a paste does, and waits for its translation.
export async function paste(tab, text) {
  await tab.$eval(
    "#source",
    (box, value) => {
      box.value = value;
      box.dispatchEvent(new Event("input", { bubbles: true }));
    },
    text,
  );
  await settled(tab);
}

// Empties the input box and types `text` key by key.
export async function type(tab, text) {
  await paste(tab, "");
  await tab.focus("#source");
  await tab.keyboard.type(text);
  await settled(tab);
}

// Puts `text` on the clipboard, as a copy from elsewhere does.
export const putOnClipboard = (tab, text) =>
  tab.evaluate((value) => {
    const putText = (event) => {
      event.clipboardData.setData("text/plain", value);
      event.preventDefault();
    };
    document.addEventListener("copy", putText, { once: true });
    document.execCommand("copy");
  }, text);

export const valueOf = (tab, selector) => tab.$eval(selector, (element) => element.value);
// Whether the element is drawn, and within the screen as it is scrolled now.
export const inView = (tab, selector) =>
  tab.$eval(selector, (element) => {
    const { top, bottom, left, right, width, height } = element.getBoundingClientRect();
    return element.checkVisibility() && width > 0 && height > 0 && top >= 0 && left >= 0 &&
      bottom <= innerHeight && right <= innerWidth;
  });
export const textOf = (tab, selector) => tab.$eval(selector, (element) => element.textContent);
