// What the browser tests share: the served build, a headless Chromium on the software WebGL path with a
// phone's viewport, a console journal per page, and taps placed in the game's own area.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {startServer} from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..');

// The build under test: STARBOARD_WEB_DIR (scripts/test-web sets it), else build/web.
export const webDir = path.resolve(repoRoot, process.env.STARBOARD_WEB_DIR || 'build/web');

export const kPhone = {width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
        } catch {
            // not this name
        }
    }
    throw new Error('No chromium on PATH (apt-get install chromium), and CHROMIUM is not set');
}

// Serves the build on a free loopback port for the whole run.
export async function serveBuild() {
    if (!fs.existsSync(path.join(webDir, 'index.html'))) {
        throw new Error(`No web build in ${webDir}: run scripts/build-web first`);
    }
    const server = await startServer(webDir, 0, '127.0.0.1');
    return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r))};
}

// A headless Chromium with a profile of its own, removed again by close(); `extraArgs` go on its command line.
export async function launchBrowser(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-web-'));
    const args = [
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--headless=new',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
        // Sound waits for a gesture on the page, as on a phone, so the tap-to-start path is the one played.
        // (Chromium's "user-gesture-required" holds back Web Audio in cross-origin frames only.)
        '--autoplay-policy=document-user-activation-required',
        `--user-data-dir=${profile}`,
        ...extraArgs,
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args, defaultViewport: null});
    return {
        browser,
        async close() {
            await browser.close().catch(() => {});
            fs.rmSync(profile, {recursive: true, force: true});
        },
    };
}

// A page with the phone viewport whose console lines and page errors are journalled. faults() lists
// every console error and page error seen; a healthy run has none.
export async function openPage(browser, {beforeLoad} = {}) {
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    const lines = [];
    const errors = [];
    const waiters = [];
    page.on('console', (message) => {
        const entry = {type: message.type(), text: message.text()};
        lines.push(entry);
        if (entry.type === 'error') errors.push(`console error: ${entry.text}`);
        for (const waiter of [...waiters]) waiter(entry);
    });
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const client = await page.createCDPSession();
    // Reads a value in the page. Unlike page.evaluate, which runs as a user gesture, it gives the page no
    // user activation, so it cannot let sound start without the tap under test.
    async function read(fn) {
        const {result, exceptionDetails} = await client.send('Runtime.evaluate', {
            expression: `(${fn})()`,
            returnByValue: true,
            awaitPromise: true,
            userGesture: false,
        });
        if (exceptionDetails) throw new Error(`read: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
        return result.value;
    }
    return {
        page,
        lines,
        read,
        // Polls fn in the page until it returns a truthy value, which it resolves to.
        async waitFor(fn, timeout = 15000) {
            const end = Date.now() + timeout;
            for (;;) {
                const value = await read(fn);
                if (value) return value;
                if (Date.now() > end) throw new Error(`Still false after ${timeout} ms: ${fn}`);
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
        },
        faults: () => errors.slice(),
        // Waits for a console line that matches pattern and comes after the first `after` lines.
        waitForLine(pattern, timeout = 60000, after = 0) {
            const found = lines.slice(after).find((entry) => pattern.test(entry.text));
            if (found) return Promise.resolve(found);
            return new Promise((resolve, reject) => {
                const timer = setTimeout(() => {
                    waiters.splice(waiters.indexOf(check), 1);
                    const tail = lines.slice(-15).map((entry) => `  ${entry.type}: ${entry.text}`).join('\n');
                    reject(new Error(`No console line matching ${pattern} within ${timeout} ms; last lines:\n${tail}`));
                }, timeout);
                const check = (entry) => {
                    if (!pattern.test(entry.text)) return;
                    clearTimeout(timer);
                    waiters.splice(waiters.indexOf(check), 1);
                    resolve(entry);
                };
                waiters.push(check);
            });
        },
    };
}

// The game's portrait area in CSS pixels, from the line the game logs when its window opens
// ("... (drawable WxH, game area WxH at X,Y) ..."); the whole canvas when it logs none.
export async function gameArea(session) {
    const canvas = await session.read(() => {
        const c = document.getElementById('canvas');
        const box = c.getBoundingClientRect();
        return {x: box.left, y: box.top, width: box.width, height: box.height};
    });
    const pattern = /drawable (\d+)x(\d+), game area (\d+)x(\d+) at (\d+),(\d+)/;
    const entry = [...session.lines].reverse().find((line) => pattern.test(line.text));
    if (!entry) return canvas;
    const [, dw, , aw, ah, ax, ay] = entry.text.match(pattern).map(Number);
    const scale = canvas.width / dw;
    return {x: canvas.x + ax * scale, y: canvas.y + ay * scale, width: aw * scale, height: ah * scale};
}

// A touch tap at a point given as fractions of the game area.
export async function tapGame(session, fx, fy) {
    const area = await gameArea(session);
    await session.page.touchscreen.tap(area.x + fx * area.width, area.y + fy * area.height);
}

// How varied a PNG is: the number of distinct colours and the share of the commonest one.
export function colourSpread(png) {
    const {width, height, channels, pixels} = decodePng(png);
    const counts = new Map();
    for (let i = 0; i < width * height; i++) {
        const o = i * channels;
        const key = (pixels[o] << 16) | (pixels[o + 1] << 8) | pixels[o + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
    }
    return {colours: counts.size, commonest: Math.max(...counts.values()) / (width * height)};
}

// Enough PNG for a screenshot: 8-bit RGB or RGBA, not interlaced.
export function decodePng(png) {
    let offset = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString('ascii', offset + 4, offset + 8);
        const body = png.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const colourType = body[9];
            if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6)) {
                throw new Error('decodePng: only 8-bit RGB or RGBA screenshots');
            }
            channels = colourType === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
            let value = line[x];
            if (filter === 1) value += left;
            else if (filter === 2) value += up;
            else if (filter === 3) value += (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left);
                const pb = Math.abs(p - up);
                const pc = Math.abs(p - upLeft);
                value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            pixels[y * stride + x] = value & 0xff;
        }
    }
    return {width, height, channels, pixels};
}

// The newest file time in the game's save folder as the browser stores it (0 before the first save).
// Written out as source because the page runs it.
export const newestSave = `() => new Promise((resolve) => {
    const request = indexedDB.open('/save');
    request.onerror = () => resolve(0);
    request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(0); return; }
        const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
        all.onsuccess = () => {
            db.close();
            resolve(all.result.reduce((newest, entry) => Math.max(newest, Number(entry.timestamp) || 0), 0));
        };
        all.onerror = () => { db.close(); resolve(0); };
    };
})`;

// The profile's file as the browser stores it, as "time:length:hash" of its record, or null when there is
// none: two reads are equal only when nothing has written the profile between them. Written out as source
// because the page runs it.
export const storedProfile = `() => new Promise((resolve) => {
    const request = indexedDB.open('/save');
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.sqlite3');
        get.onsuccess = () => {
            db.close();
            const entry = get.result;
            if (!entry) { resolve(null); return; }
            let hash = 2166136261;
            for (const byte of entry.contents) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
            resolve(Number(entry.timestamp) + ':' + entry.contents.length + ':' + hash);
        };
        get.onerror = () => { db.close(); resolve(null); };
    };
})`;

// Console lines the game writes, as the tests wait for them.
export const kMenuFrame = /First "mainmenu" frame drawn/;
export const kAudioRunning = /^Web Audio running$/;
export const kWorldChooser = /SETTING BOSS NAME TO/;
export const kLevelSelection = /Loaded scene "levelselectionworld1"/;
export const kShop = /Loaded scene "upgradescreen"/;
export const kBattle = /Loaded scene "gamescene"/;
export const kBattleStarted = /starting TheGame/;
export const kBattleWon = /CURRENT WORLD is 1/;
export const kLevelTwoOpen = /Unlocked levels: 2\b/;
export const kSavedInBackground = /Profile saved as the game goes to the background/;

// Buttons as fractions of the game's portrait area (x from the left, y from the top).
export const kButtons = {
    play: [0.5, 0.741], // main menu
    selectWorld: [0.5, 0.846], // world chooser
    upgrades: [0.26, 0.93], // level selection
    startLevel: [0.5, 0.846],
    shopBack: [0.165, 0.051], // upgrade screen
    launch: [0.5, 0.92],
};

// Screens move in with a short animation; a tap before it settles can miss.
export const kSettle = 2500;
// An autoplayed battle on the software renderer, with room to spare.
export const kBattleTimeout = 200000;

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
