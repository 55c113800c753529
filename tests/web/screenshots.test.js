// Pictures of every screen, in colour and in monochrome, in a small and a large window, into
// build-web/screenshots/ to be looked at. With TARVO_UPDATE_DOCS=1 the start screen in a
// browser window also goes to docs/tarvo-in-a-browser.png, the README's picture.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {launchBrowser, openTarvo, press, root} = require('./browser');

const folder = path.join(root, process.env.TARVO_WEB_DIR || 'build-web', 'screenshots');
const kScreens = [
  ['start', []],
  ['edit', ['ArrowDown', 'ArrowDown', '7', '.', '5']],
  ['alert', ['5', 'Enter']],
  ['verdict', ['1', '.', '0', '1', 'Enter']],
  ['help', ['F1']],
  ['exit', ['Escape']],
];

let browser;
before(async () => {
  browser = await launchBrowser();
  fs.mkdirSync(folder, {recursive: true});
});
after(async () => { await browser.close(); });

for (const [scheme, query] of [['colour', ''], ['mono', '?mono']]) {
  for (const [size, viewport] of [['small', {width: 800, height: 520}],
                                  ['large', {width: 1600, height: 1000}]]) {
    test(`screenshots: ${scheme}, ${size} window`, async () => {
      for (const [name, keys] of kScreens) {
        const page = await openTarvo(browser, {query, viewport});
        await press(page, ...keys);
        await page.evaluate(() => document.getAnimations().forEach(a => a.pause()));
        await page.screenshot({path: path.join(folder, `${name}-${scheme}-${size}.png`)});
        if (name === 'start' && scheme === 'colour' && size === 'small' &&
            process.env.TARVO_UPDATE_DOCS === '1') {
          fs.copyFileSync(path.join(folder, `${name}-${scheme}-${size}.png`),
                          path.join(root, 'docs', 'tarvo-in-a-browser.png'));
        }
        if (name === 'exit') {
          await page.keyboard.press('y');
          await page.waitForFunction(() => document.getElementById('screen-text')
                                               .textContent.includes('Press any key'));
          await page.screenshot({path: path.join(folder, `farewell-${scheme}-${size}.png`)});
          await page.keyboard.press('x');
          await page.waitForFunction(() => window.tarvo.ended());
          await page.screenshot({path: path.join(folder, `ended-${scheme}-${size}.png`)});
        }
        assert.deepEqual(page.errors, [], name);
        await page.context().close();
      }
    });
  }
}
