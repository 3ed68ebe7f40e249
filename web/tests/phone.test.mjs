// A phone's niceties in headless Chromium: the battle holds the Screen Wake Lock while it runs and lets it
// go on pause and when the page is hidden (navigator.wakeLock stubbed before load, so its calls can be
// counted); the main menu offers FULL SCREEN in a tab on a touch screen only, not with a mouse nor in the
// installed app; and a browser without the wake lock plays the battle as before.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {kBattleStarted, kMenuFrame, kPhone, launchBrowser, openPage, serveBuild} from './harness.mjs';

const kPaused = /Battle paused/;
const kMouse = {width: 412, height: 915, deviceScaleFactor: 1, isMobile: false, hasTouch: false};

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

// Stands in for the Screen Wake Lock: counts requests and releases, and how many locks are held.
function stubWakeLock() {
    const wake = (window.wakeCalls = {requests: 0, releases: 0, held: 0});
    const wakeLock = {
        request(type) {
            wake.requests++;
            wake.held++;
            const sentinel = new EventTarget();
            sentinel.type = type;
            sentinel.released = false;
            sentinel.release = () => {
                if (!sentinel.released) {
                    sentinel.released = true;
                    wake.releases++;
                    wake.held--;
                    sentinel.dispatchEvent(new Event('release'));
                }
                return Promise.resolve();
            };
            return Promise.resolve(sentinel);
        },
    };
    Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => wakeLock});
}

function noWakeLock() {
    delete Navigator.prototype.wakeLock;
}

// The installed app: the page matches display-mode standalone.
function standalone() {
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (query) => {
        if (!/display-mode:\s*standalone/.test(query)) return matchMedia(query);
        const list = matchMedia('all');
        return Object.defineProperty(Object.create(list), 'matches', {value: true});
    };
}

async function withPage(viewport, beforeLoad, body) {
    const run = await launchBrowser();
    try {
        const session = await openPage(run.browser, {beforeLoad});
        await session.page.setViewport(viewport);
        await body(session, run);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

function findUi(session, name) {
    return session.read(`() => Module.starboardFindUi(${JSON.stringify(name)})`);
}

async function tapUi(session, name) {
    const rect = await session.waitFor(`() => Module.starboardFindUi(${JSON.stringify(name)})`, 10000);
    await session.page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The start card, up while the browser holds sound back, takes the first tap (and keeps it from the game).
async function tapStartCardAway(session) {
    await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'), 10000);
    await session.page.touchscreen.tap(200, 450);
    await session.waitFor(() => document.getElementById('start').classList.contains('hidden'), 10000);
}

const wakeCalls = (session) => session.read(() => window.wakeCalls);

describe('a phone\'s niceties', () => {
    test('the battle holds the screen on, and lets go on pause and when the page is hidden', async () => {
        await withPage(kPhone, stubWakeLock, async (session, run) => {
            await session.page.goto(server.url + '?scene=gamescene&level=1');
            await session.waitForLine(kBattleStarted, 60000);
            await session.waitFor(() => window.wakeCalls.held === 1);
            await tapStartCardAway(session);

            const before = session.lines.length;
            await tapUi(session, 'PauseButton');
            await session.waitForLine(kPaused, 10000, before);
            await session.waitFor(() => window.wakeCalls.held === 0);
            assert.equal((await wakeCalls(session)).releases, 1);

            await tapUi(session, 'ResumeButton');
            await session.waitFor(() => window.wakeCalls.held === 1);
            assert.equal((await wakeCalls(session)).requests, 2);

            // Another tab in front hides this page.
            const other = await run.browser.newPage();
            await other.bringToFront();
            await session.waitFor(() => document.visibilityState === 'hidden');
            await session.waitFor(() => window.wakeCalls.held === 0);
            await other.close();
        });
    });

    test('a browser without the wake lock plays the battle as before', async () => {
        await withPage(kPhone, noWakeLock, async (session) => {
            await session.page.goto(server.url + '?scene=gamescene&level=1');
            await session.waitForLine(kBattleStarted, 60000);
            assert.equal(await session.read(() => 'wakeLock' in navigator), false);
            await session.waitFor(() => Module.starboardFindUi('PauseButton'), 10000);
        });
    });

    test('FULL SCREEN is offered in a tab on a touch screen, and goes once the game fills the screen', async () => {
        await withPage(kPhone, null, async (session) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame, 60000);
            await session.waitFor(() => Module.starboardFindUi('FullScreenButton'), 10000);
            await tapStartCardAway(session);
            await tapUi(session, 'FullScreenButton');
            await session.waitFor(() => document.fullscreenElement !== null, 10000);
            await session.waitFor(() => Module.starboardFindUi('FullScreenButton') === null, 10000);
        });
    });

    for (const [what, viewport, beforeLoad] of [['with a mouse', kMouse, null],
                                                ['in the installed app', kPhone, standalone]]) {
        test(`FULL SCREEN is not offered ${what}`, async () => {
            await withPage(viewport, beforeLoad, async (session) => {
                await session.page.goto(server.url);
                await session.waitForLine(kMenuFrame, 60000);
                await session.waitFor(() => Module.starboardFindUi('StatisticsButton'), 10000);
                assert.equal(await findUi(session, 'FullScreenButton'), null);
            });
        });
    }
});
