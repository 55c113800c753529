// TARVO's page in Debian's chromium, headless, opened from file:// as a user would open it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {chromium} = require('playwright-core');
const {root} = require('./golden');

const pageFile = path.join(root, process.env.TARVO_WEB_DIR || 'build-web', 'tarvo.html');
const pageUrl = 'file://' + pageFile;

async function launchBrowser() {
  if (!fs.existsSync(pageFile)) throw new Error(`${pageFile} is missing: run make web`);
  return chromium.launch({
    executablePath: process.env.TARVO_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
}

// Waits until the program waits for a key with its last frame drawn, or has ended.
async function settled(page) {
  await page.waitForFunction(() => window.tarvo !== undefined &&
                                   (window.tarvo.idle() || window.tarvo.ended()),
                             null, {timeout: 10000});
}

// Opens the page in a context of its own; `options` go to the context (viewport, hasTouch...).
// Script errors on the page fail the test that reads page.errors.
async function openTarvo(browser, {query = '', ...options} = {}) {
  const context = await browser.newContext({viewport: {width: 1024, height: 700}, ...options});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.goto(pageUrl + query);
  await settled(page);
  return page;
}

// Presses keys as a user types them: playwright key names ('Enter', 'F1', 'ArrowDown',
// 'Control+Home') or single characters; then waits for the program to settle.
async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
  await settled(page);
}

// Code page 437 as the PC shows it (0 and FFh as blanks), independent of the program's own.
const kCp437 = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    Array.from({length: 95}, (_, i) => String.fromCharCode(32 + i)).join('') + '⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

// The screen as the page holds it: from the text memory (characters, attributes), the
// cursor, and the accessible copy of the text.
async function readScreen(page) {
  const {memory, cursor, text} = await page.evaluate(() => ({
    memory: window.tarvo.textMemory(),
    cursor: window.tarvo.cursor(),
    text: document.getElementById('screen-text').textContent,
  }));
  const lines = [], attributes = [];
  for (let row = 0; row < 25; ++row) {
    let line = '';
    const colours = [];
    for (let column = 0; column < 80; ++column) {
      line += [...kCp437][memory[(row * 80 + column) * 2]];
      colours.push(memory[(row * 80 + column) * 2 + 1]);
    }
    lines.push(line);
    attributes.push(colours);
  }
  return {
    lines,
    attributes,
    cursor: {x: cursor[0], y: cursor[1], start: cursor[2], end: cursor[3]},
    textLines: text.split('\n'),
  };
}

module.exports = {launchBrowser, openTarvo, press, settled, readScreen, pageUrl, root};
