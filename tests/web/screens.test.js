// The page typed at as a user types, screen after screen against the golden screens of the
// terminal tests: characters, colours and cursor from the page's text memory, and the text
// of #screen-text.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {readGolden, overlay} = require('./golden');
const {launchBrowser, openTarvo, press, settled, readScreen} = require('./browser');

const sheet = name => readGolden(`tests/sheet/golden/${name}`);
const messages = name => readGolden(`tests/messages/golden/${name}`);
// Where the boxes of the help and of the exit question stand (columns, rows).
const kHelpBox = {left: 3, top: 7, right: 78, bottom: 17};
const kExitBox = {left: 26, top: 6, right: 54, bottom: 9};

function assertScreen(actual, expected, step) {
  assert.deepEqual(actual.lines, expected.lines, `${step}: characters`);
  assert.deepEqual(actual.textLines, expected.lines, `${step}: #screen-text`);
  assert.deepEqual(actual.attributes, expected.attributes, `${step}: colours`);
  assert.deepEqual(actual.cursor, expected.cursor, `${step}: cursor`);
}

async function expectScreen(page, expected, step) {
  assertScreen(await readScreen(page), expected, step);
}

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// Each case: the page's address, then keys and the screen they lead to.
const kSessions = [
  {
    name: 'an alert and its correction',
    query: '',
    steps: [
      {keys: [], screen: sheet('start_colour.txt')},
      {keys: ['5', 'Enter'], screen: sheet('alert_density.txt')},
      // A point closes the alert and begins the new value.
      {keys: ['.', '9', 'Enter'], screen: sheet('verdict_below_830.txt')},
    ],
  },
  {
    name: 'a whole fuel from a bunker note',
    query: '',
    steps: [
      {
        keys: ['0', '.', '9', '8', '5', '3', 'ArrowDown', 'ArrowDown', '3', '7', '2', '.', '6',
               'ArrowDown', 'ArrowDown', '0', '.', '0', '4', '5', 'ArrowDown', '0', '.', '3',
               'ArrowDown', '2', '.', '6', '1', 'ArrowDown', 'ArrowDown', '1', '3', 'Enter'],
        screen: sheet('bunker_note.txt'),
      },
    ],
  },
  {
    name: 'the edit field',
    query: '',
    steps: [
      {keys: ['ArrowDown', 'ArrowDown', '7', '.', '5'], screen: sheet('edit_field.txt')},
    ],
  },
  {name: 'Enter twice', query: '', steps: [{keys: ['Enter', 'Enter'],
                                            screen: sheet('verdict_830_to_860.txt')}]},
  {name: 'a heavy oil', query: '', steps: [{keys: ['1', '.', '0', '1', 'Enter'],
                                            screen: sheet('verdict_over_860.txt')}]},
  {
    name: 'too little energy',
    query: '',
    steps: [{keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', '6', '0',
                    'Enter'],
             screen: sheet('energy_too_low.txt')}],
  },
  {
    name: 'monochrome: start and an alert',
    query: '?mono',
    steps: [
      {keys: [], screen: sheet('start_mono.txt')},
      {keys: ['5', 'Enter'], screen: sheet('alert_density_mono.txt')},
    ],
  },
];

for (const session of kSessions) {
  test(`screens: ${session.name}`, async () => {
    const page = await openTarvo(browser, {query: session.query});
    for (const [index, step] of session.steps.entries()) {
      await press(page, ...step.keys);
      await expectScreen(page, step.screen, `step ${index + 1}`);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

for (const scheme of [
  {name: 'colour', query: '', start: 'start_colour.txt', help: 'help_colour.txt',
   exit: 'exit_colour.txt', farewell: 'farewell_colour.txt'},
  {name: 'monochrome', query: '?mono', start: 'start_mono.txt', help: 'help_monochrome.txt',
   exit: 'exit_monochrome.txt', farewell: 'farewell_mono.txt'},
]) {
  test(`screens: help, the exit question, the farewell and a new start (${scheme.name})`,
       async () => {
         const page = await openTarvo(browser, {query: scheme.query});
         const start = sheet(scheme.start);
         await expectScreen(page, start, 'start');

         // Keys that do nothing leave the help open; F1 closes it.
         await press(page, 'F1');
         const help = overlay(start, messages(scheme.help), kHelpBox);
         await expectScreen(page, help, 'help');
         await press(page, 'Escape', 'Enter', 'n');
         await expectScreen(page, help, 'help after Esc, Enter and n');
         // Closed, the sheet comes back cell for cell; the hidden cursor stays where the
         // box's drawing left it.
         await press(page, 'F1');
         await expectScreen(page, {...start, cursor: help.cursor}, 'help closed');

         await press(page, 'Escape');
         const question = overlay(start, messages(scheme.exit), kExitBox);
         await expectScreen(page, question, 'exit question');
         await press(page, 'Escape', 'Enter', 'F1');
         await expectScreen(page, question, 'exit question after Esc, Enter and F1');
         await press(page, 'n');
         await expectScreen(page, {...start, cursor: question.cursor}, 'exit question answered no');

         // The farewell's light sweeps over the payee's name: those cells may be lit.
         await page.keyboard.press('Escape');
         await page.keyboard.press('y');
         await page.waitForFunction(() =>
             document.getElementById('screen-text').textContent.includes('Press any key'));
         const farewell = sheet(scheme.farewell);
         const shown = await readScreen(page);
         assert.deepEqual(shown.lines, farewell.lines, 'farewell: characters');
         assert.deepEqual(shown.textLines, farewell.lines, 'farewell: #screen-text');
         const text = farewell.attributes[17][33];
         const lit = (text & 0xF0) | farewell.attributes[2][0] & 0x0F;  // the frame's colour
         for (let row = 0; row < 25; ++row) {
           for (let column = 0; column < 80; ++column) {
             const inLight = row === 17 && column >= 33 && column <= 47;
             const attribute = shown.attributes[row][column];
             if (inLight) {
               assert.ok(attribute === text || attribute === lit,
                         `farewell: colour ${attribute.toString(16)} at ${column + 1},18`);
             } else {
               assert.equal(attribute, farewell.attributes[row][column],
                            `farewell: colour at ${column + 1},${row + 1}`);
             }
           }
         }

         // A key ends the program after the sweep; the page says so and offers a new start.
         await page.keyboard.press('x');
         await settled(page);
         assert.equal(await page.evaluate(() => window.tarvo.ended()), true);
         assert.equal(await page.locator('#ended-text').textContent(), 'TARVO has ended.');
         assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
         const cleared = await readScreen(page);
         assert.ok(cleared.lines.every(line => line.trim() === ''), 'the screen is cleared');
         assert.ok(cleared.attributes.every(row => row.every(a => a === 0x07)),
                   'in the colours the program started with');

         await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
         await settled(page);
         await expectScreen(page, start, 'after the new start');
         assert.deepEqual(page.errors, []);
         await page.context().close();
       });
}
