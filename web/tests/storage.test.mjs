// The profile in the browser's storage: one tab writes it where the browser has no Web Locks (a second
// plays read-only, and a tab whose lease another took over never copies its older profile over the newer
// one), every failure to keep it is told on the main menu's warning line (a full or failing storage, a
// storage that never answers, after which the game plays from memory), and an address the game cannot
// use gets the page's message.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
    kAudioRunning, kBattle, kBattleTimeout, kBattleWon, kButtons, kLevelSelection, kLevelTwoOpen, kMenuFrame,
    kSavedInBackground, kSettle, kShop, kWorldChooser, launchBrowser, openPage, pause, serveBuild,
    storedProfile, tapGame,
} from './harness.mjs';

const kReloading = /No other tab writes the profile now: reloading/;
const kWarningLine = (words) => new RegExp(`\\] \\[warning\\] Progress cannot be saved: ${words}$`);
const kOtherTab = 'the game is open in another tab';
// How long a writer's lease runs unrenewed (storage.js), and a margin.
const kLeaseLapses = 5000 + 1500;

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

// A page as a player meets one without Web Locks.
function removeWebLocks() {
    delete Navigator.prototype.locks;
}

async function withBrowser(args, body) {
    const run = await launchBrowser(args);
    try {
        await body(run);
    } finally {
        await run.close();
    }
}

// Opens the main menu at `url` and taps the sound's start card away, so that later taps reach the game.
async function openMenu(browser, url, options = {}) {
    const session = await openPage(browser, options);
    await session.page.goto(url);
    await session.waitForLine(kMenuFrame, 60000);
    await startSound(session);
    return session;
}

// (A page that reloads itself may have sound at once: the browser remembers the tab's earlier taps.)
async function startSound(session) {
    const card = await session.waitFor(() => {
        if (!document.getElementById('start').classList.contains('hidden')) return 'shown';
        return window.Module?.SDL2?.audioContext?.state === 'running' ? 'running' : '';
    });
    if (card === 'shown') {
        const before = session.lines.length;
        await tapGame(session, 0.5, 0.5);
        await session.waitForLine(kAudioRunning, 10000, before);
    }
    await pause(1000);
}

// Taps a shown UI object of the game by its name, at its middle.
async function tapUi(session, name) {
    const rect = await session.waitFor(`() => Module.starboardFindUi(${JSON.stringify(name)})`, 10000);
    await session.page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

async function tapAndWait(session, button, pattern, timeout = 15000) {
    const before = session.lines.length;
    await tapGame(session, ...kButtons[button]);
    await session.waitForLine(pattern, timeout, before);
    await pause(kSettle);
}

// MUSIC on the main menu saves the profile at once.
async function toggleMusic(session) {
    await tapUi(session, 'MusicButton');
    await pause(500);
}

// Waits until the profile in the browser's storage differs from `before` and then holds still (a tap may
// save more than once, and a copy may land a moment after the save), and returns it.
async function storedAfter(session, before) {
    await session.waitFor(`async () => (await (${storedProfile})()) !== ${JSON.stringify(before)}`, 15000);
    let now = await session.read(storedProfile);
    for (;;) {
        await pause(1000);
        const again = await session.read(storedProfile);
        if (again === now) return now;
        now = again;
    }
}

// Toggles MUSIC and waits until the save has reached the browser's storage.
async function saveByToggle(session) {
    const before = await session.read(storedProfile);
    await toggleMusic(session);
    return storedAfter(session, before);
}

// What the browser does as the tab goes to the back (hidden) or comes forward again.
async function setVisibility(session, state) {
    await session.read(`() => {
        Object.defineProperty(document, 'visibilityState', {value: '${state}', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        return true;
    }`);
}

const warningShown = (session) => session.read(() => Boolean(Module.starboardFindUi('SaveWarning')));

describe('one writer without Web Locks', () => {
    test('a second tab plays read-only and says so, the first tab\'s profile stays as the first wrote it, ' +
         'and once the first is closed the second reloads and writes', async () => {
        await withBrowser([], async (run) => {
            const first = await openMenu(run.browser, server.url, {beforeLoad: removeWebLocks});
            assert.equal(await first.read(() => typeof navigator.locks), 'undefined');
            const toggled = await saveByToggle(first);
            // A new tab puts the first in the back, which saves.
            const second = await openPage(run.browser, {beforeLoad: removeWebLocks});
            await first.waitForLine(kSavedInBackground, 10000);
            const written = await storedAfter(first, toggled);

            await second.page.goto(server.url);
            await second.waitForLine(kMenuFrame, 60000);
            await startSound(second);
            await second.waitForLine(kWarningLine(kOtherTab), 10000);
            assert.equal(await warningShown(second), true, 'the warning line is not shown');
            // The second tab's taps and its going to the back write nothing.
            await toggleMusic(second);
            await toggleMusic(second);
            await setVisibility(second, 'hidden');
            await pause(1500);
            assert.equal(await second.read(storedProfile), written, 'the second tab wrote the profile');

            // The first tab, in front again, still writes, and says nothing is wrong.
            await first.page.bringToFront();
            await pause(1000);
            assert.notEqual(await saveByToggle(first), written);
            assert.equal(await warningShown(first), false, 'the first tab shows a warning');
            assert.ok(!first.lines.some((line) => line.text.includes('cannot be saved')),
                      'the first tab warned that it cannot save');
            assert.deepEqual(first.faults(), [], 'the first tab logged errors');

            // The second tab, in the back now, reloads once the first is closed, and then writes.
            const closed = second.lines.length;
            const last = await second.read(storedProfile);
            await first.page.close();
            await second.waitForLine(kReloading, 10000, closed);
            await second.page.bringToFront();
            await second.waitForLine(kMenuFrame, 60000, closed);
            await startSound(second);
            assert.notEqual(await saveByToggle(second), last);
            assert.ok(!second.lines.slice(closed).some((line) => line.text.includes('cannot be saved')),
                      'the reloaded second tab cannot save');
            assert.deepEqual(second.faults(), [], 'the second tab logged errors');
        });
    });

    test('a tab whose lease lapsed and was taken does not copy its older profile over the newer one, ' +
         'and reads the newer one once the other tab is gone', async () => {
        // A plain-http address under a host name, as scripts/serve-web prints for a phone: not a secure
        // context, so Chromium itself offers no Web Locks.
        await withBrowser(['--host-resolver-rules=MAP starboard.test 127.0.0.1'], async (run) => {
            const url = `http://starboard.test:${new URL(server.url).port}/`;
            const first = await openMenu(run.browser, url);
            assert.equal(await first.read(() => typeof navigator.locks), 'undefined');
            const toggled = await saveByToggle(first);
            // The player opens another tab: the first goes to the back and saves; later the browser freezes
            // it, as a phone does with a tab in the back, and its lease lapses.
            const second = await openPage(run.browser);
            await first.waitForLine(kSavedInBackground, 10000);
            await storedAfter(first, toggled);
            const firstCdp = await first.page.createCDPSession();
            await firstCdp.send('Page.setWebLifecycleState', {state: 'frozen'});
            await pause(kLeaseLapses);

            // The second tab takes the profile over and wins level 1.
            await second.page.goto(`${url}?autoplay`);
            await second.waitForLine(kMenuFrame, 60000);
            await startSound(second);
            await tapAndWait(second, 'play', kWorldChooser);
            await tapAndWait(second, 'selectWorld', kLevelSelection);
            await tapAndWait(second, 'startLevel', kShop);
            await tapAndWait(second, 'launch', kBattle, 30000);
            const beforeWin = await second.read(storedProfile);
            await second.waitForLine(kBattleWon, kBattleTimeout);
            assert.ok(!second.lines.some((line) => line.text.includes('cannot be saved')), 'the second tab cannot save');

            // The player goes back to the first tab (the second saves as it goes to the back) and taps MUSIC:
            // a save, which must not reach the storage, nor must the first's next save in the back.
            await firstCdp.send('Page.setWebLifecycleState', {state: 'active'});
            const back = first.lines.length;
            const secondBack = second.lines.length;
            await first.page.bringToFront();
            await second.waitForLine(kSavedInBackground, 10000, secondBack);
            const won = await storedAfter(second, beforeWin);
            await toggleMusic(first);
            await first.waitForLine(kWarningLine(kOtherTab), 10000, back);
            assert.equal(await warningShown(first), true, 'the warning line is not shown');
            const hidden = first.lines.length;
            await second.page.bringToFront();
            await first.waitForLine(kSavedInBackground, 10000, hidden);
            await pause(1500);
            assert.equal(await first.read(storedProfile), won, 'the first tab wrote over the won level');

            // Once the second tab is closed, the first reloads and plays the newer profile, which it writes.
            const closed = first.lines.length;
            await second.page.close();
            await first.waitForLine(kReloading, 10000, closed);
            await first.page.bringToFront();
            await first.waitForLine(kMenuFrame, 60000, closed);
            await startSound(first);
            await tapAndWait(first, 'play', kWorldChooser);
            await tapAndWait(first, 'selectWorld', kLevelSelection);
            await first.waitForLine(kLevelTwoOpen, 15000, closed);
            assert.ok(!first.lines.slice(closed).some((line) => line.text.includes('cannot be saved')),
                      'the reloaded tab cannot save');
            assert.deepEqual(first.faults(), [], 'the first tab logged errors');
            assert.deepEqual(second.faults(), [], 'the second tab logged errors');
        });
    });
});

describe('every failure to keep the profile is told', () => {
    test('a copy the browser\'s storage refuses shows on the warning line until a copy succeeds', async () => {
        const cases = [
            {fault: 'quota', words: 'the browser\'s storage is full'},
            {fault: 'abort', words: 'the browser could not store the save'},
        ];
        await withBrowser([], async (run) => {
            const session = await openMenu(run.browser, server.url, {
                // The storage refuses what window.storageFault says: a put that throws the quota's error, or
                // a transaction the browser abandons after a put.
                beforeLoad: () => {
                    const put = IDBObjectStore.prototype.put;
                    IDBObjectStore.prototype.put = function (...args) {
                        if (window.storageFault === 'quota') {
                            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
                        }
                        const request = put.apply(this, args);
                        if (window.storageFault === 'abort') this.transaction.abort();
                        return request;
                    };
                },
            });
            await saveByToggle(session);
            for (const {fault, words} of cases) {
                const kept = await session.read(storedProfile);
                await session.read(`() => { window.storageFault = '${fault}'; return true; }`);
                const before = session.lines.length;
                await toggleMusic(session);
                await session.waitForLine(kWarningLine(words), 10000, before);
                assert.equal(await warningShown(session), true, `${fault}: the warning line is not shown`);
                assert.equal(await session.read(storedProfile), kept, `${fault}: the profile was stored`);

                await session.read(() => {
                    window.storageFault = '';
                    return true;
                });
                assert.notEqual(await saveByToggle(session), kept, `${fault}: the next save was not stored`);
                await session.waitFor(() => !Module.starboardFindUi('SaveWarning'), 5000);
            }
            assert.deepEqual(session.faults(), [], 'the page logged errors');
        });
    });

    test('a storage that does not answer in time: the game plays from memory and says so, and the late ' +
         'answer changes nothing', async () => {
        await withBrowser([], async (run) => {
            // A profile stored by an earlier visit, its tab closed again.
            const earlier = await openMenu(run.browser, server.url);
            await saveByToggle(earlier);
            await earlier.page.close();

            const session = await openPage(run.browser, {
                beforeLoad: () => {
                    // Shorter than the 10 s a player waits, to keep the test short.
                    window.starboardStorageTimeLimitForTest = 1500;
                    // The game's open of its database answers only after 4 s.
                    const open = IDBFactory.prototype.open;
                    let first = true;
                    IDBFactory.prototype.open = function (...args) {
                        const request = open.apply(this, args);
                        if (!first) return request;
                        first = false;
                        for (const name of ['onsuccess', 'onerror', 'onupgradeneeded']) {
                            let handler = null;
                            Object.defineProperty(request, name, {get: () => handler, set: (h) => (handler = h)});
                            request.addEventListener(name.slice(2), (event) => {
                                setTimeout(() => {
                                    handler?.call(request, event);
                                    window.lateAnswer = true;
                                }, 4000);
                            });
                        }
                        return request;
                    };
                },
            });
            await session.page.goto(server.url);
            await session.waitForLine(kWarningLine('the browser\'s storage does not answer'), 10000);
            await session.waitForLine(kMenuFrame, 10000);
            assert.equal(await session.read(() => window.lateAnswer === true), false, 'the answer came in time');
            const stored = await session.read(storedProfile);
            assert.notEqual(stored, null, 'the earlier visit stored no profile');
            const folder = () => FS.readdir('/save').map((name) => {
                try {
                    return name + ':' + FS.readFile('/save/' + name).length;
                } catch {
                    return name;
                }
            }).sort().join(' ');
            const inMemory = await session.read(folder);

            await session.waitFor(() => window.lateAnswer === true, 10000);
            await pause(1500);
            assert.equal(await session.read(folder), inMemory, 'the late answer filled the folder');
            assert.equal(session.lines.filter((line) => kMenuFrame.test(line.text)).length, 1,
                         'a second game started');
            await startSound(session);
            await toggleMusic(session);
            await setVisibility(session, 'hidden');
            await pause(1000);
            assert.equal(await session.read(storedProfile), stored, 'the game from memory wrote the profile');
            assert.deepEqual(session.faults(), [], 'the page logged errors');
        });
    });
});

describe('an address the game cannot use', () => {
    test('an unknown scene gets the page\'s message, as the desktop says it before it exits 2', async () => {
        const cases = [
            {query: '?scene=nosuch', message: 'Scene "nosuch" does not exist'},
            {query: '?scene=no%0Asuch', message: 'Scene "no\\nsuch" does not exist'},
        ];
        await withBrowser([], async (run) => {
            for (const {query, message} of cases) {
                const session = await openPage(run.browser);
                await session.page.goto(`${server.url}${query}`);
                await session.waitFor(() => !document.getElementById('message').classList.contains('hidden'), 30000);
                assert.equal(await session.read(() => document.getElementById('message').textContent), message);
                assert.equal(await session.read(() => document.getElementById('loading').classList.contains('hidden')),
                             true, `${query}: the loading bar is still up`);
                // The game's own log line, as on the desktop, is the only fault.
                assert.deepEqual(session.faults().map((fault) => fault.replace(/\[[^\]]*\] /g, '')),
                                 [`console error: ${message}`], query);
                await session.page.close();
            }
        });
    });
});
