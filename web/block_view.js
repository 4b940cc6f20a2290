// The translation box's text, in blocks of about `blockLength` UTF-16 units, each cut after a line end where
// there is one: the browser lays out only the blocks in view, so that a long translation shows without a
// pause, and a new translation rewrites only the blocks that changed, so that typing at the end of a long
// text touches its last block alone.
"use strict";

const isHighSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdbff;

// `text` in pieces of about `length` UTF-16 units, each cut after a line end where there is one. A line longer
// than that is cut between two of its characters if `cutLines`, else it stays whole in its piece.
function cutAtLineEnds(text, length, cutLines) {
  const pieces = [];
  for (let at = 0; at < text.length; ) {
    let end = Math.min(at + length, text.length);
    if (end < text.length) {
      const lineEnd = text.lastIndexOf("\n", end - 1);
      if (lineEnd >= at) end = lineEnd + 1;
      else if (!cutLines) {
        const nextLineEnd = text.indexOf("\n", end);
        end = nextLineEnd === -1 ? text.length : nextLineEnd + 1;
      } else if (isHighSurrogate(text.charCodeAt(end - 1))) --end;
    }
    pieces.push(text.slice(at, end));
    at = end;
  }
  return pieces;
}

function blockView(box, blockLength = 16 * 1024) {
  let shownBlocks = [];

  function show(text) {
    const blocks = cutAtLineEnds(text, blockLength, true);
    const elements = box.children;
    blocks.forEach((block, index) => {
      if (index < shownBlocks.length) {
        if (block !== shownBlocks[index]) elements[index].textContent = block;
      } else {
        const element = document.createElement("div");
        element.className = "block";
        element.textContent = block;
        box.append(element);
      }
    });
    while (elements.length > blocks.length) box.lastElementChild.remove();
    shownBlocks = blocks;
  }

  return { show };
}
