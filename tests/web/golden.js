// The golden screens of the terminal tests (tests/sheet/golden, tests/messages/golden), read
// as the headless console writes them: a legend of attribute characters, 25 lines of text,
// 25 lines of one attribute character a cell, and the cursor line.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');

// { lines: [25 strings of 80 characters], attributes: [25 arrays of 80 numbers],
//   cursor: {x, y, start, end} }
function readGolden(relativePath) {
  const file = path.join(root, relativePath);
  const all = fs.readFileSync(file, 'utf8').split('\n');
  const legend = new Map();
  let at = 0;
  if (all[0].startsWith('attributes:')) {
    for (at = 1; at < all.length && all[at] !== ''; ++at) {
      const entry = /^\s+(\S) = ([0-9A-Fa-f]{2})\b/.exec(all[at]);
      if (entry === null) throw new Error(`${relativePath}: legend line ${at + 1} unreadable`);
      legend.set(entry[1], parseInt(entry[2], 16));
    }
    ++at;  // the blank line after the legend
  }
  const lines = all.slice(at, at + 25);
  const attributeLines = all.slice(at + 26, at + 51);
  const attributes = attributeLines.map((line, row) => {
    const cells = [...line];
    if (legend.size > 0) {
      return cells.map(cell => {
        if (!legend.has(cell)) throw new Error(`${relativePath}: row ${row + 1}: '${cell}'?`);
        return legend.get(cell);
      });
    }
    return Array.from({length: 80}, (_, i) => parseInt(line.slice(i * 2, i * 2 + 2), 16));
  });
  const cursor = /^cursor (\d+),(\d+) (\d+)-(\d+)$/.exec(all[at + 51] || '');
  if (lines.length !== 25 || attributes.length !== 25 || cursor === null ||
      lines.some(line => [...line].length !== 80) || attributes.some(row => row.length !== 80)) {
    throw new Error(`${relativePath} is not a whole golden screen`);
  }
  return {
    lines,
    attributes,
    cursor: {x: +cursor[1], y: +cursor[2], start: +cursor[3], end: +cursor[4]},
  };
}

// The screen with the cells of `area` (1-based, inclusive) taken from `over`: a dialog box
// of a golden screen laid over the screen it opens on. The cursor stands where the box's
// drawing left it, in the shape it had on the screen below.
function overlay(under, over, area) {
  const lines = under.lines.map((line, index) => {
    const row = index + 1;
    if (row < area.top || row > area.bottom) return line;
    const cells = [...line];
    const top = [...over.lines[index]];
    for (let column = area.left; column <= area.right; ++column) {
      cells[column - 1] = top[column - 1];
    }
    return cells.join('');
  });
  const attributes = under.attributes.map((row, index) => row.map((value, column) => {
    const inside = index + 1 >= area.top && index + 1 <= area.bottom &&
        column + 1 >= area.left && column + 1 <= area.right;
    return inside ? over.attributes[index][column] : value;
  }));
  return {lines, attributes, cursor: {...under.cursor, x: over.cursor.x, y: over.cursor.y}};
}

module.exports = {readGolden, overlay, root};
