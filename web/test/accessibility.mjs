// The page for those who use a keyboard, a screen reader, a phone or eyes that need contrast: axe-core's
// rules, the contrast of what is not text (the edges of the boxes and the focus ring) against both sides of
// it, the vocabulary's scrolling region, the page on a phone's screen, and what it says to a browser
// without JavaScript.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { megabyteText } from "./corpus.mjs";
import { choose, inView, paste, type } from "./driver.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// WCAG's least contrast for the parts of a control that one needs to see to find or use it.
export const nonTextContrast = 3;

// axe-core's violations on the page as it is now, one line each: the rule and the elements that break it.
export async function axeViolations(tab) {
  if (!(await tab.evaluate(() => "axe" in window))) await tab.evaluate(axeSource);
  return tab.evaluate(async () => {
    const { violations } = await window.axe.run(document);
    return violations.map(({ id, help, nodes }) => `${id} (${help}): ${nodes.map((node) => node.target).join(", ")}`);
  });
}

// WCAG's relative luminance and contrast ratio, for colours as getComputedStyle gives them: "rgb(r, g, b)".
function luminance(colour) {
  const [red, green, blue] = colour.match(/[\d.]+/g).slice(0, 3).map((channel) => {
    const value = Number(channel) / 255;
    return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

export function contrast(one, other) {
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// For each box, its edge's colour, its own background and the background around it; for the focus ring,
// its colour and the background around the focused search field. A colour with any transparency would need
// blending that this does not do, so it is reported as such.
async function edgeColours(tab) {
  return tab.evaluate(() => {
    const around = (element) => {
      for (let at = element.parentElement; at !== null; at = at.parentElement) {
        const background = getComputedStyle(at).backgroundColor;
        if (background !== "rgba(0, 0, 0, 0)") return background;
      }
      return "rgb(255, 255, 255)";
    };
    const boxes = ["#source", "#translation", "#search"].map((selector) => {
      const box = document.querySelector(selector);
      const style = getComputedStyle(box);
      return { what: `the edge of ${selector}`, colour: style.borderTopColor,
        sides: [style.backgroundColor, around(box)] };
    });
    const search = document.getElementById("search");
    search.focus();
    const ring = getComputedStyle(search);
    const focus = { what: `the focus ring (${ring.outlineStyle})`, colour: ring.outlineColor, sides: [around(search)] };
    search.blur();
    return [...boxes, focus];
  });
}

// The contrasts below WCAG's least, in the colour scheme that the page is shown in now.
export async function lowContrasts(tab) {
  const low = [];
  for (const { what, colour, sides } of await edgeColours(tab)) {
    for (const side of sides) {
      const translucent = [colour, side].find((value) => value.startsWith("rgba"));
      const ratio = translucent ? 0 : contrast(colour, side);
      if (what.includes("(none)") || ratio < nonTextContrast)
        low.push(`${what}: ${colour} on ${side}, ${translucent ? "translucent" : `${ratio.toFixed(2)}:1`}`);
    }
  }
  return low;
}

// What a browser with JavaScript turned off shows of the page: the text of what is displayed.
export async function shownWithoutJavaScript(browser, url) {
  const tab = await browser.newPage();
  try {
    await tab.setJavaScriptEnabled(false);
    await tab.goto(url, { waitUntil: "load" });
    return await tab.evaluate(() => document.body.innerText);
  } finally {
    await tab.close();
  }
}

// On a phone's screen the settings are above the boxes and in reach, and both boxes fit at once: while one
// types, the translation is in view, with Copy and Save side by side under it.
export async function checkPhoneScreen(tab, verdicts) {
  const screen = { width: 390, height: 844 };
  await tab.setViewport(screen);
  try {
    await choose(tab, "direction", "english");
    const text = "The girl laughed at her friends.";
    await type(tab, text);
    const boxes = await tab.evaluate(() =>
      ["#source", "#translation"].map((selector) => {
        const { top, bottom, left, right } = document.querySelector(selector).getBoundingClientRect();
        return { selector, top, bottom, left, right };
      }));
    const outside = boxes.filter(({ top, bottom, left, right }) =>
      top < 0 || left < 0 || bottom > screen.height || right > screen.width);
    verdicts.check("on a 390×844 screen the input box and the translation are both in view while one types",
      outside.length === 0, JSON.stringify(outside));
    const layout = await tab.evaluate(() => {
      const place = (element) => {
        const { top, bottom, left, right } = element.getBoundingClientRect();
        return { top, bottom, left, right };
      };
      const [direction, rules] = [...document.querySelectorAll("#settings fieldset")].map(place);
      const [source, copy, save] = ["source", "copy", "save"].map((id) => place(document.getElementById(id)));
      return { direction, rules, source, copy, save };
    });
    const reachable = [layout.direction, layout.rules].every(({ top, bottom }) =>
      top >= 0 && bottom <= screen.height && bottom <= layout.source.top);
    verdicts.check("on a 390×844 screen Direction and Rules are in view, above the input box", reachable,
      JSON.stringify(layout));
    const sideBySide = layout.copy.top === layout.save.top && layout.copy.right <= layout.save.left;
    verdicts.check("on a 390×844 screen Copy and Save are side by side, in view",
      sideBySide && (await inView(tab, "#copy")) && (await inView(tab, "#save")), JSON.stringify(layout));
    await verdicts.checkShown(tab, "the translation typed on a phone-sized screen", text, "english", "pipeline");
  } finally {
    await tab.setViewport({ width: 1280, height: 900 });
  }
}

function findNode(node, wanted) {
  if (wanted(node)) return node;
  for (const child of node.children ?? []) {
    const found = findNode(child, wanted);
    if (found) return found;
  }
  return null;
}

// The texts that axe-core looks at the page with: a box that scrolls has rules of its own.
const axeTexts = [
  { name: "an empty input box", text: "" },
  { name: "a long text", text: megabyteText(6, 64 * 1024) },
  { name: "a short text", text: "The girl's friends laughed at the policeman.\nHer café manœuvre was bad, MAD even.\n" },
];

// Leaves the page with the last of axeTexts.
export async function checkAccessibility(browser, tab, pageFile, verdicts) {
  for (const { name, text } of axeTexts) {
    await paste(tab, text);
    for (const scheme of ["light", "dark"]) {
      await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      const violations = await axeViolations(tab);
      verdicts.check(`axe-core finds no violation with ${name}, in the ${scheme} theme`, violations.length === 0,
        violations.join("; "));
    }
  }
  for (const scheme of ["light", "dark"]) {
    await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    const low = await lowContrasts(tab);
    verdicts.check(`the boxes' edges and the focus ring have 3:1 against both their sides in the ${scheme} theme`,
      low.length === 0, low.join("; "));
  }
  await tab.emulateMediaFeatures([]);

  const tree = await tab.accessibility.snapshot();
  const region = findNode(tree, (node) => node.role === "region" && node.name === "Word pairs");
  // The region comes next after the search field, for the Tab key.
  await tab.focus("#search");
  await tab.keyboard.press("Tab");
  const frame = await tab.$eval("#pairs", (table) => {
    const scroller = table.parentElement;
    return { focused: document.activeElement === scroller, scrolls: scroller.scrollHeight > scroller.clientHeight };
  });
  verdicts.check("the vocabulary table scrolls in a region named Word pairs that the Tab key reaches",
    region !== null && frame.focused && frame.scrolls,
    `${JSON.stringify(frame)}; ${JSON.stringify(region)?.slice(0, 120)}`);

  const withoutScript = await shownWithoutJavaScript(browser, pathToFileURL(pageFile).href);
  verdicts.check("without JavaScript the page says what it needs, and shows no translator that cannot start",
    withoutScript.includes("needs JavaScript") && !withoutScript.includes("Loading the translator"),
    JSON.stringify(withoutScript.slice(0, 200)));
}
