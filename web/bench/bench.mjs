// Figures of the browser build in headless Chromium (software WebGL), for the notes: the download of a
// first visit (each file's size raw, gzip and brotli, and what the server really sent), the time from
// page load to the first main-menu frame, and the battle's frame time.
//     node web/bench/bench.mjs            (scripts/bench-web runs it)
// Benchmarks, not tests: they print numbers and never fail on them.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {buildFiles} from '../pack.mjs';
import {startServer} from '../serve.mjs';
import {launchBrowser, openPage, webDir} from '../tests/harness.mjs';

const kRuns = Number(process.env.BENCH_RUNS || 5);
const kBattleFrames = 1200;
// How long a first visit is given after its first frame for what it fetches later (a service worker
// filling its cache, say).
const kSettleMs = 3000;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(3)} MB`;

// The build served on a free loopback port, counting every byte its sockets send (headers included).
async function serveCounted() {
    const server = await startServer(webDir, 0, '127.0.0.1');
    const sockets = new Set();
    server.on('connection', (socket) => sockets.add(socket));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        sent: () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
        close: () => new Promise((resolve) => {
            server.closeAllConnections?.();
            server.close(resolve);
        }),
    };
}

// Whether scripts/build-web wrote compressed copies beside the build's files.
const hasCopies = () => fs.existsSync(path.join(webDir, 'index.html.br'));

// A file's compressed size as a server sends it: the copy the build wrote beside it, or the file itself
// where the build left a copy out (a picture, compressed already); compressed here at the highest level
// when the build has no copies at all.
function packedSize(file, suffix, compress) {
    const copy = `${file}.${suffix}`;
    if (fs.existsSync(copy)) return fs.statSync(copy).size;
    return hasCopies() ? fs.statSync(file).size : compress(fs.readFileSync(file)).length;
}

const gzip = (bytes) => zlib.gzipSync(bytes, {level: 9});
const brotli = (bytes) => zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
});

// The build's files that a request path names ('/' is index.html); none for a path outside the build.
function fileOf(url) {
    const name = decodeURIComponent(new URL(url).pathname).replace(/^\//, '') || 'index.html';
    const file = path.join(webDir, name);
    return fs.existsSync(file) && fs.statSync(file).isFile() ? file : null;
}

// A first visit in a fresh profile: the files it downloads (what the page asks for up to its first frame
// and a moment after, and every file of the build where a service worker keeps them all), their sizes raw,
// gzip and brotli, and the bytes the server sent for them as it serves today.
async function firstVisit(server) {
    const browser = await launchBrowser();
    const asked = new Map();  // path -> the Content-Encoding it came with
    try {
        const session = await openPage(browser.browser);
        session.page.on('response', (response) => {
            const file = fileOf(response.url());
            if (file) asked.set(file, response.headers()['content-encoding'] || 'none');
        });
        const before = server.sent();
        await session.page.goto(server.url);
        await session.waitForLine(/First "mainmenu" frame drawn/);
        await new Promise((resolve) => setTimeout(resolve, kSettleMs));
        const sent = server.sent() - before;

        const files = new Set(asked.keys());
        if (fs.existsSync(path.join(webDir, 'sw.js'))) {
            for (const name of [...buildFiles(webDir), 'sw.js']) files.add(path.join(webDir, name));
        }
        const totals = {raw: 0, gzip: 0, brotli: 0};
        for (const file of [...files].sort()) {
            const raw = fs.statSync(file).size;
            const gz = packedSize(file, 'gz', gzip);
            const br = packedSize(file, 'br', brotli);
            totals.raw += raw;
            totals.gzip += gz;
            totals.brotli += br;
            const how = asked.has(file) ? `the page's copy sent as ${asked.get(file)}` : "the worker's";
            console.log(`size ${path.relative(webDir, file)}: ${megabytes(raw)}, gzip ${megabytes(gz)}, ` +
                        `brotli ${megabytes(br)} (${how})`);
        }
        console.log(`first visit, ${files.size} files: ${megabytes(totals.raw)}, gzip ${megabytes(totals.gzip)}, ` +
                    `brotli ${megabytes(totals.brotli)}` +
                    (hasCopies() ? ' (the build\'s compressed copies)' : ' (compressed here: the build has no copies)'));
        console.log(`first visit as the server sent it: ${megabytes(sent)} over the wire, headers included`);
    } finally {
        await browser.close();
    }
}

// A phone's line for the throttled runs: 20 Mbit/s down, 5 up, 40 ms of latency.
const kPhoneLine = {offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8};

// Seconds from asking for the page to the game's line for its first main-menu frame, in a fresh browser
// profile each time (nothing cached): on the loopback as it is, and over a phone's line.
async function pageLoad(server, line) {
    const times = [];
    for (let run = 0; run < kRuns; ++run) {
        const browser = await launchBrowser();
        try {
            const session = await openPage(browser.browser);
            if (line) {
                const client = await session.page.createCDPSession();
                await client.send('Network.enable');
                await client.send('Network.emulateNetworkConditions', line);
            }
            const start = Date.now();
            await session.page.goto(server.url);
            await session.waitForLine(/First "mainmenu" frame drawn/);
            times.push((Date.now() - start) / 1000);
        } finally {
            await browser.close();
        }
    }
    const over = line ? ' over a 20 Mbit/s line with 40 ms latency' : '';
    console.log(`page load to the first main-menu frame${over}: median ${median(times).toFixed(3)} s of ${kRuns} ` +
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

const server = await serveCounted();
try {
    await firstVisit(server);
    await pageLoad(server);
    await pageLoad(server, kPhoneLine);
    await battle(server, {width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                 'at the phone viewport (412x915, device scale 2: 824x1830 pixels)');
    await battle(server, {width: 720, height: 1280, deviceScaleFactor: 1}, 'at 720x1280');
} finally {
    await server.close();
}
