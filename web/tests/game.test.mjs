// Plays the web build in headless Chromium on a phone-sized screen: loading, sound behind a tap, walking
// the menus by touch, an autoplayed win kept across a reload, and a browser that refuses storage.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
    colourSpread, kAudioRunning, kBattle, kBattleTimeout, kBattleWon, kButtons, kLevelSelection,
    kLevelTwoOpen, kMenuFrame, kSavedInBackground, kSettle, kShop, kWorldChooser, launchBrowser, newestSave,
    openPage, pause, serveBuild, tapGame,
} from './harness.mjs';

const kAudioOpen = /Audio device open/;
const kCannotSave = /cannot be saved/;
const kOtherTab = /cannot be saved: the game is open in another tab/;

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

// Runs body with a fresh browser profile and a journalled page; fails on any console error or page error.
async function withGame(options, body) {
    const run = await launchBrowser();
    try {
        const session = await openPage(run.browser, options);
        await body(session, run);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

async function isShown(session, id) {
    return session.read(`() => !document.getElementById('${id}').classList.contains('hidden')`);
}

async function audioState(session) {
    return session.read(() => window.Module?.SDL2?.audioContext?.state ?? null);
}

// Taps the start card away once the browser holds sound back, and waits for sound to run.
async function startSound(session) {
    await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'));
    const before = session.lines.length;
    await tapGame(session, 0.5, 0.5);
    await session.waitForLine(kAudioRunning, 10000, before);
}

// Taps a button and waits for the console line that confirms the screen it leads to.
async function tapAndWait(session, button, pattern, timeout = 15000) {
    const before = session.lines.length;
    await tapGame(session, ...kButtons[button]);
    await session.waitForLine(pattern, timeout, before);
    await pause(kSettle);
}

// From the main menu to world 1's level selection.
async function walkToLevelSelection(session) {
    await tapAndWait(session, 'play', kWorldChooser);
    await tapAndWait(session, 'selectWorld', kLevelSelection);
}

// From the level selection, which opens a new profile on level 1, into that battle through the shop.
async function walkIntoFirstBattle(session) {
    await tapAndWait(session, 'startLevel', kShop);
    await tapAndWait(session, 'launch', kBattle, 30000);
}

describe('web build', () => {
    test('loads the main menu, and a tap on the start card brings sound without pressing the game', async () => {
        await withGame({}, async (session) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame);
            await session.waitForLine(kAudioOpen);
            assert.equal(await isShown(session, 'message'), false, 'a full-page message is up');
            assert.equal(await isShown(session, 'loading'), false, 'the progress bar is still up');

            const {colours, commonest} = colourSpread(await session.page.screenshot());
            assert.ok(colours > 200 && commonest < 0.6, `a flat screen: ${colours} colours, commonest ${commonest}`);

            // The browser holds sound back until a gesture, so the card is up; it takes the tap, even one
            // right on a button of the game underneath.
            await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'));
            assert.equal(await audioState(session), 'suspended');
            const before = session.lines.length;
            await tapGame(session, ...kButtons.play);
            await session.waitForLine(kAudioRunning, 10000, before);
            assert.equal(await audioState(session), 'running');
            assert.equal(await isShown(session, 'start'), false, 'the start card stays up');
            await pause(1500);
            assert.ok(!session.lines.slice(before).some((line) => kWorldChooser.test(line.text)),
                      'the tap on the card pressed the game\'s play button');

            // Once running, further gestures say nothing more.
            await tapGame(session, 0.5, 0.2);
            await pause(300);
            assert.equal(session.lines.filter((line) => kAudioRunning.test(line.text)).length, 1);
        });
    });

    test('touch walks the menus: world 1, its levels, the shop and back, into a battle', async () => {
        await withGame({}, async (session) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame);
            await startSound(session);
            await walkToLevelSelection(session);
            await tapAndWait(session, 'upgrades', kShop);
            await tapAndWait(session, 'shopBack', kLevelSelection);
            await walkIntoFirstBattle(session);
            await session.waitForLine(/starting TheGame/);
            const {colours} = colourSpread(await session.page.screenshot());
            assert.ok(colours > 200, `the battle draws a flat screen: ${colours} colours`);
        });
    });

    test('the autoplayer wins level 1, and after a reload level 2 is open', async () => {
        await withGame({}, async (session) => {
            await session.page.goto(`${server.url}?autoplay`);
            await session.waitForLine(kMenuFrame);
            await startSound(session);
            await walkToLevelSelection(session);
            await walkIntoFirstBattle(session);
            const savedBefore = await session.read(newestSave);
            await session.waitForLine(kBattleWon, kBattleTimeout);
            // The save reaches IndexedDB a moment after the win; the reload must not race it.
            await session.waitFor(`async () => (await (${newestSave})()) > ${savedBefore}`, 15000);

            const before = session.lines.length;
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame, 60000, before);
            await startSound(session);
            await walkToLevelSelection(session);
            await session.waitForLine(kLevelTwoOpen, 15000, before);
        });
    });

    test('a browser without IndexedDB still reaches the main menu and warns that progress is not kept',
         async () => {
        await withGame({
            beforeLoad: () => {
                delete window.indexedDB;
                Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
            },
        }, async (session) => {
            await session.page.goto(server.url);
            const warning = await session.waitForLine(kCannotSave);
            assert.equal(warning.type, 'warn');
            await session.waitForLine(kMenuFrame);
            assert.equal(await isShown(session, 'message'), false, 'a full-page message is up');
        });
    });

    test('a page going hidden saves as a phone app does, and a second tab plays the profile read-only',
         async () => {
        await withGame({}, async (session, run) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame);
            const before = session.lines.length;
            // What the browser does as the tab goes to the back or the phone locks.
            await session.read(() => {
                Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));
                return true;
            });
            await session.waitForLine(kSavedInBackground, 5000, before);

            const second = await openPage(run.browser);
            await second.page.goto(server.url);
            const warning = await second.waitForLine(kOtherTab);
            assert.equal(warning.type, 'warn');
            await second.waitForLine(kMenuFrame);
            assert.deepEqual(second.faults(), [], 'the second tab logged errors');
        });
    });

    test('a bad address parameter gets the game\'s full-page message instead of a game', async () => {
        await withGame({}, async (session) => {
            await session.page.goto(`${server.url}?level=99`);
            await session.waitFor(() => !document.getElementById('message').classList.contains('hidden'), 30000);
            assert.match(await session.read(() => document.getElementById('message').textContent), /level/i);
            assert.ok(!session.lines.some((line) => kMenuFrame.test(line.text)), 'the game started all the same');
        });
    });

    test('a browser without WebGL 2 gets a message and never downloads the game', async () => {
        await withGame({
            beforeLoad: () => {
                const getContext = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                    return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
                };
            },
        }, async (session) => {
            const requested = [];
            session.page.on('request', (request) => requested.push(new URL(request.url()).pathname));
            await session.page.goto(server.url, {waitUntil: 'networkidle0'});
            assert.equal(await isShown(session, 'message'), true);
            assert.match(await session.read(() => document.getElementById('message').textContent), /WebGL 2/);
            // The page's own head (its manifest and icons) comes; nothing of the game does, nor its worker.
            assert.deepEqual(requested.filter((name) => /^\/(starboard\.|sw\.js)/.test(name)), []);
            assert.ok(requested.includes('/'), 'the page was not requested');
        });
    });
});
