// The box one types into: an editable element whose text is cut at line ends into paragraphs of about
// `paragraphLength` UTF-16 units, one element each. A text box lays out its whole text again for every key,
// which takes a tenth of a second in a megabyte; here the browser lays out again only the paragraph that a
// key changes. The browser edits it itself (keys, input methods, Enter, deleting, undo, select all): Enter
// puts a "\n" into its paragraph, and the browser shows a paragraph's last line end only with one "\n" more
// after it, as it writes it itself; an empty paragraph holds a <br>. The element's `value` is its text as a
// text box gives it, lines apart with "\n" alone, and a long paste is cut into paragraphs as it goes in.
// Laying out a text takes the browser about half a second a megabyte: a text set as a whole shows its first
// paragraphs, its last and the caret's at once, and the others are laid out after it when the page is idle,
// so that it keeps drawing and answering, or as soon as they scroll into view.
"use strict";

function sourceEditor(box, paragraphLength = 16 * 1024) {
  // From this many UTF-16 units on, a paste goes in as paragraphs: in one, the keys after it would be slow.
  const longPaste = 4 * paragraphLength;
  const shownAtOnce = 4;
  // What the page may spend at once laying out paragraphs that wait; a paragraph takes about 15 ms.
  const layoutMillisecondsAtOnce = 8;
  const waiting = box.getElementsByClassName("later");
  let layingOut = false;
  const isParagraph = (node) => node.nodeName === "DIV";
  const lineEnds = (text) => text.replace(/\r\n?/g, "\n");
  const withoutShownLineEnd = (text) => (text.endsWith("\n") ? text.slice(0, -1) : text);

  // The texts of `nodes`, children of the box: one for each paragraph element or run of text outside them,
  // which the browser leaves when everything has been deleted and typing starts again. A <br> holds an empty
  // line open and is no text.
  function paragraphsOf(nodes) {
    const texts = [];
    let outside = null;
    for (const node of nodes) {
      if (isParagraph(node)) {
        if (outside !== null) texts.push(outside);
        outside = null;
        texts.push(node.textContent);
      } else {
        outside = (outside ?? "") + node.textContent;
      }
    }
    if (outside !== null) texts.push(outside);
    return texts.map(withoutShownLineEnd);
  }

  function paragraphElement(text) {
    const paragraph = document.createElement("div");
    paragraph.className = "block";
    if (text === "") paragraph.append(document.createElement("br"));
    else paragraph.textContent = text.endsWith("\n") ? `${text}\n` : text;
    return paragraph;
  }

  function show(text) {
    const pieces = cutAtLineEnds(text, paragraphLength, false);
    // A text that ends in a line end keeps it in its last paragraph, as the browser does with Enter there.
    const texts = pieces.map((piece, index) => (index === pieces.length - 1 ? piece : withoutShownLineEnd(piece)));
    const paragraphs = texts.map(paragraphElement);
    for (const paragraph of paragraphs.slice(shownAtOnce, -1)) paragraph.classList.add("later");
    box.replaceChildren(...paragraphs);
    markEmpty();
    if (waiting.length > 0 && !layingOut) {
      layingOut = true;
      requestIdleCallback(layOutWaiting);
    }
  }

  // The browser moves the caret only through paragraphs that it has laid out, and a key that deletes across
  // a paragraph's edge into one that is not deletes all of it.
  function layOutWaiting(idle) {
    const started = performance.now();
    while (waiting.length > 0 && idle.timeRemaining() > 0 && performance.now() - started < layoutMillisecondsAtOnce) {
      waiting[0].classList.remove("later");
      // Lays it out now, to know how long it took.
      void box.scrollHeight;
    }
    layingOut = waiting.length > 0;
    if (layingOut) requestIdleCallback(layOutWaiting);
  }

  // The paragraphs on either side of the caret's are laid out before a key can take it into them.
  function layOutAroundCaret() {
    const selection = getSelection();
    if (waiting.length === 0 || selection.rangeCount === 0) return;
    for (const end of [selection.anchorNode, selection.focusNode]) {
      let paragraph = end;
      while (paragraph !== null && paragraph.parentNode !== box) paragraph = paragraph.parentNode;
      for (const near of [paragraph?.previousSibling, paragraph, paragraph?.nextSibling])
        near?.classList?.remove("later");
    }
  }

  // An empty box shows what to put in it.
  function markEmpty() {
    box.classList.toggle("empty", [...box.childNodes].every((node) => node.textContent === ""));
  }

  // Where a point in the box is in its value; a point past a paragraph's shown line end counts as before it.
  function offsetOf(node, offset) {
    const children = [...box.childNodes];
    let child = node === box ? (children[offset] ?? null) : node;
    while (child !== null && child.parentNode !== box) child = child.parentNode;
    const before = child === null ? children : children.slice(0, children.indexOf(child));
    const paragraphs = paragraphsOf(before);
    if (child === null) return paragraphs.join("\n").length;
    const inChild = document.createRange();
    inChild.setStart(child, 0);
    if (node === box) inChild.collapse(true);
    else inChild.setEnd(node, offset);
    let inside = inChild.toString().length;
    if (isParagraph(child)) inside = Math.min(inside, withoutShownLineEnd(child.textContent).length);
    const sameParagraph = !isParagraph(child) && before.length > 0 && !isParagraph(before.at(-1));
    const opensParagraph = paragraphs.length > 0 && !sameParagraph;
    return paragraphs.join("\n").length + (opensParagraph ? 1 : 0) + inside;
  }

  // Puts the caret at `offset` in the value of a box that `show` has just filled.
  function placeCaret(offset) {
    let at = 0;
    for (const paragraph of box.children) {
      const length = withoutShownLineEnd(paragraph.textContent).length;
      if (offset <= at + length) {
        paragraph.classList.remove("later");
        const caret = document.createRange();
        if (length === 0) caret.setStart(paragraph, 0);
        else caret.setStart(paragraph.firstChild, offset - at);
        getSelection().removeAllRanges();
        getSelection().addRange(caret);
        paragraph.scrollIntoView({ block: "nearest" });
        return;
      }
      at += length + 1;
    }
  }

  function value() {
    return paragraphsOf(box.childNodes).join("\n");
  }

  // A long paste replaces the selection as a text set anew: the browser cannot undo it, as a text box cannot
  // undo a text set from a script.
  box.addEventListener("beforeinput", (event) => {
    if (event.inputType !== "insertFromPaste") return;
    // A box for plain text has the pasted text as the event's data, a box for any text in its clipboard data.
    const pasted = lineEnds(event.data ?? event.dataTransfer?.getData("text/plain") ?? "");
    if (pasted.length < longPaste || getSelection().rangeCount === 0) return;
    event.preventDefault();
    const range = getSelection().getRangeAt(0);
    const start = offsetOf(range.startContainer, range.startOffset);
    const end = offsetOf(range.endContainer, range.endOffset);
    const text = value();
    show(text.slice(0, start) + pasted + text.slice(end));
    placeCaret(start + pasted.length);
    box.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
  });
  box.addEventListener("input", markEmpty);
  document.addEventListener("selectionchange", layOutAroundCaret);
  markEmpty();
  Object.defineProperty(box, "value", {
    get: value,
    set: (text) => show(lineEnds(String(text))),
  });
}
