// The web app: Chromium finds it installable, its worker keeps the build for offline play (a first visit
// downloads each file once), a new build takes over at the next start and the old one's cache goes, and
// a plain-http address on the network plays without any of it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, describe, test} from 'node:test';

import {pack} from '../pack.mjs';
import {startServer} from '../serve.mjs';
import {
    colourSpread, kAudioRunning, kBattle, kBattleStarted, kBattleWon, kButtons, kLevelSelection,
    kLevelTwoOpen, kMenuFrame, kSettle, kShop, kWorldChooser, launchBrowser, newestSave, openPage, pause,
    tapGame, webDir,
} from './harness.mjs';

// Every served folder of this file, removed at the end.
const folders = [];
after(() => {
    for (const folder of folders) fs.rmSync(folder, {recursive: true, force: true});
});

// A copy of the build served on a free loopback port, journalling each response as path and status.
async function serveCopy(from = webDir) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-webapp-'));
    folders.push(folder);
    fs.cpSync(from, folder, {recursive: true, preserveTimestamps: true});
    const server = await startServer(folder, 0, '127.0.0.1');
    const responses = [];
    server.on('request', (request, response) => {
        response.on('finish', () => responses.push({path: new URL(request.url, 'http://x').pathname, status: response.statusCode}));
    });
    const port = server.address().port;
    const close = () => new Promise((resolve) => {
        if (!server.listening) return resolve();
        server.close(resolve);
        server.closeAllConnections();
    });
    return {folder, port, url: `http://127.0.0.1:${port}/`, responses, close};
}

// The name of the cache a build's worker keeps it in, as the worker makes it.
function cacheName(folder, url) {
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    return `starboard ${url} ${JSON.parse(worker.match(/\/\* BUILD \*\/ ([^\n]*);/)[1]).hash}`;
}

function buildFiles(folder) {
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    return JSON.parse(worker.match(/\/\* BUILD \*\/ ([^\n]*);/)[1]).files;
}

async function withGame(extraArgs, body) {
    const run = await launchBrowser(extraArgs);
    try {
        const session = await openPage(run.browser);
        await body(session, run);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

const workerActive = () => navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === 'activated');
const cacheNames = () => caches.keys();

async function tapAndWait(session, button, pattern, timeout = 15000) {
    const before = session.lines.length;
    await tapGame(session, ...kButtons[button]);
    await session.waitForLine(pattern, timeout, before);
    await pause(kSettle);
}

// From a fresh main menu (`after` lines into the journal) into the current level's battle.
async function playIntoBattle(session, after, {levelTwo = false} = {}) {
    await session.waitForLine(kMenuFrame, 60000, after);
    await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'));
    await tapGame(session, 0.5, 0.5);
    await session.waitForLine(kAudioRunning, 10000, after);
    await tapAndWait(session, 'play', kWorldChooser);
    await tapAndWait(session, 'selectWorld', kLevelSelection);
    if (levelTwo) await session.waitForLine(kLevelTwoOpen, 15000, after);
    await tapAndWait(session, 'startLevel', kShop);
    await tapAndWait(session, 'launch', kBattle, 30000);
    await session.waitForLine(kBattleStarted, 30000, after);
}

describe('web app', () => {
    test('is installable: a first visit downloads each file once, and the reloaded page runs under the worker',
         async () => {
        const site = await serveCopy();
        try {
            await withGame([], async (session) => {
                await session.page.goto(site.url);
                await session.waitForLine(kMenuFrame);
                await session.waitFor(workerActive, 60000);
                assert.deepEqual(await session.read(cacheNames), [cacheName(site.folder, site.url)]);

                // The page and the worker's install both asked for the files; only one body went each.
                const bodies = new Map();
                for (const {path: name, status} of site.responses) {
                    if (status === 200) bodies.set(name, (bodies.get(name) || 0) + 1);
                }
                for (const file of buildFiles(site.folder)) {
                    const name = file === 'index.html' ? '/' : `/${file}`;
                    assert.equal(bodies.get(name), 1, `${name} was sent ${bodies.get(name) || 0} times`);
                }
                assert.ok(site.responses.some((r) => r.status === 304), 'the worker\'s fetches got no 304');

                await session.page.reload();
                await session.waitForLine(kMenuFrame, 60000, session.lines.length - 1);
                assert.equal(await session.read(() => Boolean(navigator.serviceWorker.controller)), true);

                // The cache holds the build and nothing else; a file of the folder that is not the
                // build's goes to the network each time and is never kept.
                fs.writeFileSync(path.join(site.folder, 'notes.txt'), 'not the game');
                const kept = await session.read(`async () => {
                    for (let i = 0; i < 2; i++) await (await fetch('notes.txt')).text();
                    const cache = await caches.open(${JSON.stringify(cacheName(site.folder, site.url))});
                    return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
                }`);
                const expected = buildFiles(site.folder).map((file) => (file === 'index.html' ? '/' : `/${file}`));
                assert.deepEqual(kept, expected.sort());
                assert.equal(site.responses.filter((r) => r.path === '/notes.txt').length, 2);
                const client = await session.page.createCDPSession();
                const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
                assert.deepEqual(installabilityErrors, []);
                const {errors} = await client.send('Page.getAppManifest');
                assert.deepEqual(errors, []);
            });
        } finally {
            await site.close();
        }
    });

    test('plays offline: the menu, the profile and a battle after an offline reload', async () => {
        const site = await serveCopy();
        try {
            await withGame([], async (session) => {
                // Online: a won level 1 opens level 2, and the profile is saved.
                await session.page.goto(`${site.url}?autoplay`);
                await playIntoBattle(session, 0);
                const savedBefore = await session.read(newestSave);
                await session.waitForLine(kBattleWon, 200000);
                // The save reaches IndexedDB a moment after the win; going offline must not race it.
                await session.waitFor(`async () => (await (${newestSave})()) > ${savedBefore}`, 15000);
                await session.waitFor(workerActive, 60000);

                // Offline: the page's network is cut and the server is gone too (the worker's own update
                // check is not the page's network).
                await session.page.setOfflineMode(true);
                await site.close();
                const before = session.lines.length;
                await session.page.goto(`${site.url}?autoplay`);
                await playIntoBattle(session, before, {levelTwo: true});
                await pause(3000);
                const {colours} = colourSpread(await session.page.screenshot());
                assert.ok(colours > 200, `the battle draws a flat screen: ${colours} colours`);
            });
        } finally {
            await site.close();
        }
    });

    test('a new build runs at the second start after it is served, and the old build\'s cache is gone', async () => {
        const site = await serveCopy();
        // Build B: the same build with one file changed, packed again as scripts/build-web does.
        const b = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-webapp-b-'));
        folders.push(b);
        fs.cpSync(webDir, b, {recursive: true, preserveTimestamps: true});
        const page = path.join(b, 'index.html');
        fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>', '<meta name="build" content="B">\n<title>'));
        pack(b);
        const cacheA = cacheName(site.folder, site.url);
        const cacheB = cacheName(b, site.url);
        assert.notEqual(cacheA, cacheB);
        const isB = () => document.querySelector('meta[name="build"]')?.content === 'B';
        try {
            await withGame([], async (session) => {
                await session.page.goto(site.url);
                await session.waitForLine(kMenuFrame);
                await session.waitFor(workerActive, 60000);
                assert.deepEqual(await session.read(cacheNames), [cacheA]);

                fs.rmSync(site.folder, {recursive: true, force: true});
                fs.cpSync(b, site.folder, {recursive: true, preserveTimestamps: true});

                // The first start after it still runs A, from the cache, while B is fetched behind it.
                let before = session.lines.length;
                await session.page.reload();
                await session.waitForLine(kMenuFrame, 60000, before);
                assert.equal(await session.read(isB), false, 'build B ran at once');
                await session.waitFor(`async () => JSON.stringify(await caches.keys()) === ${JSON.stringify(JSON.stringify([cacheB]))}`, 60000);

                before = session.lines.length;
                await session.page.reload();
                await session.waitForLine(kMenuFrame, 60000, before);
                assert.equal(await session.read(isB), true, 'build A still runs');
                assert.equal(await session.read(() => Boolean(navigator.serviceWorker.controller)), true);
                assert.deepEqual(await session.read(cacheNames), [cacheB]);
            });
        } finally {
            await site.close();
        }
    });

    test('a server sending a file of another build gets no cache, and the game plays online', async () => {
        const site = await serveCopy();
        // A deploy half done: one file is no longer the one the worker's build lists.
        fs.appendFileSync(path.join(site.folder, 'starboard.js'), '\n// another build\n');
        try {
            await withGame([], async (session) => {
                await session.page.goto(site.url);
                await session.waitForLine(kMenuFrame);
                const warning = await session.waitForLine(/cannot be kept for offline play/, 60000);
                assert.equal(warning.type, 'warn');
                assert.deepEqual(await session.read(cacheNames), []);
                assert.equal(await session.read(() => navigator.serviceWorker.getRegistration().then((r) => Boolean(r?.active))), false);
            });
        } finally {
            await site.close();
        }
    });

    test('on a plain-http network address the game plays without a worker', async () => {
        const site = await serveCopy();
        try {
            // A name that is not this machine's own: Chromium treats the page as a phone would the
            // address scripts/serve-web prints for it, an insecure context.
            await withGame([`--host-resolver-rules=MAP starboard.test 127.0.0.1`], async (session) => {
                await session.page.goto(`http://starboard.test:${site.port}/`);
                await playIntoBattle(session, 0);
                assert.equal(await session.read(() => window.isSecureContext), false);
                assert.equal(await session.read(() => 'serviceWorker' in navigator), false);
                assert.ok(!site.responses.some((r) => r.path === '/sw.js'), 'the worker was fetched');
            });
        } finally {
            await site.close();
        }
    });
});
