// Plays the web build in the system's headless chromium, as a player would with the mouse:
// the page served from 127.0.0.1 by scripts/web-test.sh, which passes its address in
// LANEFIRE_WEB_URL. The picture is 540 x 960, so the points below are the game's own.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const url = process.env.LANEFIRE_WEB_URL;
const chromium = process.env.LANEFIRE_CHROMIUM || '/usr/bin/chromium';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-web-'));
const problems = [];
let browser;
let page;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The canvas's pixels as the page shows them: one PNG decoded in the page itself.
async function pixels(on = page) {
  const shot = await on.screenshot({encoding: 'base64'});
  return on.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return {width: image.width, data: Array.from(context.getImageData(0, 0, image.width, image.height).data)};
  }, shot);
}

function at(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return picture.data.slice(i, i + 3);
}

function region(picture, x0, y0, x1, y1) {
  const values = [];
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) values.push(...at(picture, x, y));
  }
  return values;
}

function differs(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 60) changed++;
  }
  return changed > 20;
}

const isGreen = ([r, g, b]) => g > 150 && r < 120 && b < 130;
const scoreArea = (picture) => region(picture, 200, 100, 340, 190);
const bestArea = (picture) => region(picture, 430, 25, 540, 70);

// The camera follows the car, so a lane change moves the road across the picture: the middle
// between the road's edges, in rows far enough ahead that both are in sight. An edge is where
// a run of grey begins; a pole beside the road is too thin for one.
const isRoad = ([r, g, b]) => r > 45 && r < 120 && Math.abs(r - g) < 14 && Math.abs(g - b) < 18;

function roadCentre(picture) {
  const kRun = 8;
  const centres = [];
  for (let y = 300; y <= 340; y += 4) {
    let left = null;
    let right = null;
    let run = 0;
    for (let x = 0; x < 540; x++) {
      run = isRoad(at(picture, x, y)) ? run + 1 : 0;
      if (run === kRun) {
        if (left === null) left = x - kRun + 1;
        right = x;
      } else if (run > kRun) {
        right = x;
      }
    }
    if (left !== null && right - left > 100) centres.push((left + right) / 2);
  }
  return centres.length >= 5 ? centres.reduce((a, b) => a + b) / centres.length : null;
}

async function waitFor(what, check, seconds, on = page) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (check(await pixels(on))) return;
    await sleep(250);
  }
  const shot = path.join(os.tmpdir(), 'lanefire-web-failed.png');
  await on.screenshot({path: shot});
  assert.fail(`${what} did not happen within ${seconds} s (the page is in ${shot})`);
}

async function click(x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
  await sleep(500);
}

async function swipe(fromX, toX, y) {
  await page.mouse.move(fromX, y);
  await page.mouse.down();
  // Slow enough that a software-drawn frame sees the finger move, as a thumb's would.
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(fromX + ((toX - fromX) * step) / 10, y);
    await sleep(30);
  }
  await page.mouse.up();
}

async function open(query) {
  await page.goto(url + query, {waitUntil: 'load'});
  await waitFor('the first picture', (p) => new Set(region(p, 0, 0, 540, 960)).size > 40, 20);
}

before(async () => {
  assert.ok(url, 'LANEFIRE_WEB_URL names the served page');
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=540,960'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: chromium, headless: true, args, userDataDir: profile});
  page = await browser.newPage();
  await page.setViewport({width: 540, height: 960});
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
});

let bestBefore;

test('the page loads with no console error and draws the start screen', async () => {
  await open('?offline&seed=5');
  // The tutorial of a first launch, its green NEXT where the game puts it.
  await waitFor('the tutorial', (p) => isGreen(at(p, 190, 590)), 10);
  bestBefore = bestArea(await pixels());
  assert.deepEqual(problems, []);
  // The page's files are in its own memory: a sound cache there would be a second copy of them.
  assert.equal(await page.evaluate(() => FS.analyzePath('/home/web_user/.cache').exists), false);
});

test('a tap on PLAY starts a run and a swipe changes lane', async () => {
  for (let tutorialPage = 0; tutorialPage < 4; tutorialPage++) await click(270, 612);
  await click(270, 480);
  await waitFor('the start screen going', (p) => !isGreen(at(p, 150, 440)), 10);
  await sleep(1000);  // the camera settles behind the car
  const before = roadCentre(await pixels());
  assert.ok(before !== null, 'the road is seen');
  await swipe(300, 100, 700);  // to the left: the road goes right
  await waitFor('the road moving by a lane', (p) => {
    const now = roadCentre(p);
    return now !== null && now - before > 30;
  }, 8);
});

test('the score rises in a run', async () => {
  const first = scoreArea(await pixels());
  await waitFor('the score changing', (p) => differs(scoreArea(p), first), 15);
});

let bestAfterTheRun;

test('a crash reaches the game-over screen and RESTART starts again', async () => {
  await waitFor('a crash and the game-over screen', (p) => isGreen(at(p, 150, 600)), 120);
  bestAfterTheRun = bestArea(await pixels());
  assert.ok(differs(bestAfterTheRun, bestBefore), 'the run set a best score');
  await sleep(600);  // a button just shown ignores taps for a moment
  await click(270, 630);
  await waitFor('a new run', (p) => !isGreen(at(p, 150, 600)), 10);
});

// As headless chromium never hides its tab, the page is told it was hidden and shown again.
async function hideTheTabAWhile() {
  const setHidden = (hidden) => page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(500);
  await setHidden(false);
}

test('a hidden tab pauses the run until RESUME', async () => {
  await hideTheTabAWhile();
  await waitFor('the pause panel', (p) => isGreen(at(p, 150, 360)), 5);
  const still = scoreArea(await pixels());
  await sleep(1500);
  assert.ok(!differs(scoreArea(await pixels()), still), 'the score stands still');
  await click(150, 375);
  await waitFor('the run going on', (p) => !isGreen(at(p, 150, 360)), 5);
});

test('a reload keeps the best score', async () => {
  await open('?offline&seed=5');
  await sleep(1500);
  const picture = await pixels();
  assert.ok(differs(bestArea(picture), bestBefore), 'the best score is not the fresh one');
  assert.ok(!isGreen(at(picture, 190, 590)), 'the tutorial stays read');
  assert.deepEqual(problems, []);
});

// A private window may give no persistent storage: the game plays on in memory and says so once.
const withoutStorage = [
  ['no IndexedDB at all', () => {
    delete window.indexedDB;
    delete Window.prototype.indexedDB;
  }],
  ['IndexedDB refusing to open', () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    };
  }],
];

for (const [how, takeItAway] of withoutStorage) {
  test(`with ${how} the game plays and says once that progress will not be kept`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const privatePage = await context.newPage();
      await privatePage.setViewport({width: 540, height: 960});
      const warnings = [];
      const errors = [];
      privatePage.on('console', (message) => {
        if (message.text().includes('progress will not be kept')) warnings.push(message.text());
        if (message.type() === 'error') errors.push(message.text());
      });
      privatePage.on('pageerror', (error) => errors.push(error.message));
      await privatePage.evaluateOnNewDocument(takeItAway);
      await privatePage.goto(url + '?offline&seed=5&autostart', {waitUntil: 'load'});
      await waitFor('the first picture', (p) => new Set(region(p, 0, 0, 540, 960)).size > 40, 20,
                    privatePage);
      await sleep(1500);
      const first = scoreArea(await pixels(privatePage));
      await waitFor('the score changing', (p) => differs(scoreArea(p), first), 15, privatePage);
      assert.equal(warnings.length, 1, warnings.join('\n'));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
