// Figures of the browser build in headless Chromium (software WebGL), for the notes: the download's size,
// the time from page load to the first main-menu frame, and the battle's frame time.
//     node web/bench/bench.mjs            (scripts/bench-web runs it)
// Benchmarks, not tests: they print numbers and never fail on them.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchBrowser, openPage, serveBuild, webDir} from '../tests/harness.mjs';

const kRuns = Number(process.env.BENCH_RUNS || 5);
const kBattleFrames = 1200;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function sizes() {
    let raw = 0;
    let gzip = 0;
    for (const name of ['index.html', 'starboard.js', 'starboard.wasm', 'starboard.data']) {
        const bytes = fs.readFileSync(path.join(webDir, name));
        const packed = zlib.gzipSync(bytes, {level: 9}).length;
        raw += bytes.length;
        gzip += packed;
        console.log(`size ${name}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
    }
    console.log(`size in all: ${(raw / 1e6).toFixed(2)} MB, gzip ${(gzip / 1e6).toFixed(2)} MB`);
}

// Seconds from asking for the page to the game's line for its first main-menu frame, in a fresh browser
// profile each time (nothing cached).
async function pageLoad(server) {
    const times = [];
    for (let run = 0; run < kRuns; ++run) {
        const browser = await launchBrowser();
        try {
            const session = await openPage(browser.browser);
            const start = Date.now();
            await session.page.goto(server.url);
            await session.waitForLine(/First "mainmenu" frame drawn/);
            times.push((Date.now() - start) / 1000);
        } finally {
            await browser.close();
        }
    }
    console.log(`page load to the first main-menu frame: median ${median(times).toFixed(3)} s of ${kRuns} ` +
                `(${times.map((t) => t.toFixed(3)).join(', ')})`);
}

// The game's own frame time (its work per frame, as --report-frame-time measures it) and the rate the
// browser's animation frames reached, in level 10's autoplayed battle.
async function battle(server, viewport, label) {
    const browser = await launchBrowser();
    try {
        const session = await openPage(browser.browser);
        await session.page.setViewport(viewport);
        await session.page.goto(`${server.url}?scene=gamescene&level=10&autoplay&mute&report-frame-time`);
        await session.waitForLine(/Loaded scene "gamescene"/);
        const startFrames = await session.read(() => Browser.mainLoop.currentFrameNumber);
        const start = Date.now();
        const reports = kBattleFrames / 600;
        for (let i = 0; i < reports; ++i) await session.waitForLine(/^mean frame time/, 600000, session.lines.length);
        const frames = (await session.read(() => Browser.mainLoop.currentFrameNumber)) - startFrames;
        const seconds = (Date.now() - start) / 1000;
        const mean = [...session.lines].reverse().find((l) => /^mean frame time/.test(l.text)).text;
        const spread = [...session.lines].reverse().find((l) => /^frame time percentiles/.test(l.text));
        console.log(`battle ${label}: ${mean}; ${spread ? spread.text : ''}; ` +
                    `${(frames / seconds).toFixed(1)} animation frames a second`);
    } finally {
        await browser.close();
    }
}

sizes();
const server = await serveBuild();
try {
    await pageLoad(server);
    await battle(server, {width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                 'at the phone viewport (412x915, device scale 2: 824x1830 pixels)');
    await battle(server, {width: 720, height: 1280, deviceScaleFactor: 1}, 'at 720x1280');
} finally {
    await server.close();
}
