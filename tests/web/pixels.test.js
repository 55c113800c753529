// The renderer in pixels: a few cells of the canvas against GNU Unifont's glyph (read here
// from the Debian package's .hex source) in the cell's VGA colours, and the cursor as the
// page shows it on the screen.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {launchBrowser, openTarvo, press, readScreen} = require('./browser');

// The VGA card's 16 colours.
const kPalette = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
  [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
  [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF],
];

function unifontGlyph(character) {
  const key = character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0') + ':';
  const line = fs.readFileSync('/usr/share/unifont/unifont.hex', 'utf8').split('\n')
                   .find(entry => entry.startsWith(key));
  assert.ok(line !== undefined && line.length === 37, `an 8 x 16 glyph for ${character}`);
  return Array.from({length: 16}, (_, row) => parseInt(line.slice(5 + row * 2, 7 + row * 2), 16));
}

// The 9 x 16 pixels of a cell as "#" (foreground) and "." (background) rows; the ninth column
// repeats the eighth for the line-drawing codes C0h-DFh.
function cellPattern(glyph, lineDrawing) {
  return glyph.map(bits => {
    let row = '';
    for (let x = 0; x < 8; ++x) row += bits & (0x80 >> x) ? '#' : '.';
    return row + (lineDrawing && bits & 1 ? '#' : '.');
  });
}

// RGBA pixels of a cell as the same "#"/"." rows, each pixel checked to be exactly one of the
// two colours.
function readPattern(pixels, width, fore, back, where) {
  const rows = [];
  for (let y = 0; y < pixels.length / 4 / width; ++y) {
    let row = '';
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      const rgb = [pixels[at], pixels[at + 1], pixels[at + 2]];
      const isFore = rgb.every((value, i) => value === fore[i]);
      const isBack = rgb.every((value, i) => value === back[i]);
      assert.ok(isFore || isBack, `${where}: pixel ${x},${y} is rgb(${rgb}), neither colour`);
      row += isFore ? '#' : '.';
    }
    rows.push(row);
  }
  return rows;
}

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

test('pixels: a letter, the inverse bar, a frame corner and the degree sign', async () => {
  const page = await openTarvo(browser);
  const screen = await readScreen(page);
  const degree = [...screen.lines[4]].indexOf('°') + 1;
  const cells = [
    {what: 'a letter', column: 3, row: 6, character: 'V', lineDrawing: false},
    {what: 'the inverse bar', column: 3, row: 5, character: 'D', lineDrawing: false},
    {what: 'a frame corner', column: 1, row: 4, character: '╔', lineDrawing: true},
    {what: 'a line joining the corner', column: 2, row: 4, character: '═', lineDrawing: true},
    {what: 'the degree sign', column: degree, row: 5, character: '°', lineDrawing: false},
  ];
  for (const cell of cells) {
    assert.equal([...screen.lines[cell.row - 1]][cell.column - 1], cell.character, cell.what);
    const attribute = screen.attributes[cell.row - 1][cell.column - 1];
    const pixels = await page.evaluate(({column, row}) => Array.from(
        document.getElementById('screen').getContext('2d')
            .getImageData((column - 1) * 9, (row - 1) * 16, 9, 16).data), cell);
    const shown = readPattern(pixels, 9, kPalette[attribute & 0x0F],
                              kPalette[(attribute >> 4) & 7], cell.what);
    assert.deepEqual(shown, cellPattern(unifontGlyph(cell.character), cell.lineDrawing),
                     cell.what);
  }
  await page.context().close();
});

test('pixels: the cursor under the typed character, twice the size on a larger window',
     async () => {
       const page = await openTarvo(browser, {viewport: {width: 1600, height: 1000}});
       await press(page, 'ArrowDown', 'ArrowDown', '7');
       const {cursor, lines, attributes} = await readScreen(page);
       await page.evaluate(() => document.getAnimations().forEach(animation => {
         animation.pause();
         animation.currentTime = 0;  // the visible half of the blink
       }));
       const box = await page.locator('#screen').boundingBox();
       assert.deepEqual([box.width, box.height], [1440, 800], 'two screen pixels a VGA pixel');
       const png = await page.screenshot({
         clip: {x: box.x + (cursor.x - 1) * 18, y: box.y + (cursor.y - 1) * 32, width: 18,
                height: 32},
       });
       // The screenshot decoded by the browser itself, every second pixel of every second row.
       const pixels = await page.evaluate(async data => {
         const image = new Image();
         image.src = 'data:image/png;base64,' + data;
         await image.decode();
         const canvas = new OffscreenCanvas(image.width, image.height);
         const context = canvas.getContext('2d');
         context.drawImage(image, 0, 0);
         const all = context.getImageData(0, 0, image.width, image.height).data;
         const half = [];
         for (let y = 0; y < image.height; y += 2) {
           for (let x = 0; x < image.width; x += 2) {
             const at = (y * image.width + x) * 4;
             half.push(all[at], all[at + 1], all[at + 2], all[at + 3]);
           }
         }
         return half;
       }, png.toString('base64'));
       const attribute = attributes[cursor.y - 1][cursor.x - 1];
       const character = [...lines[cursor.y - 1]][cursor.x - 1];
       const expected = cellPattern(unifontGlyph(character), false);
       // An underline cursor (scan lines 6-7 of 8) covers pixel rows 12 to 14 of 16.
       assert.deepEqual([cursor.start, cursor.end], [6, 7]);
       for (let row = 12; row <= 14; ++row) expected[row] = '#########';
       assert.deepEqual(readPattern(pixels, 9, kPalette[attribute & 0x0F],
                                    kPalette[(attribute >> 4) & 7], 'cursor cell'),
                        expected);
       await page.context().close();
     });
