// A lost WebGL context in headless Chromium (WEBGL_lose_context does what a phone does to a page in the
// background): the game pauses and saves while it is gone, draws the same screen again once it is back,
// in a battle and in the main menu, and a context that never comes back gets the page's reload message.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {
    colourSpread, decodePng, kBattleStarted, kMenuFrame, launchBrowser, openPage, pause, serveBuild,
} from './harness.mjs';

const kLost = /The graphics context was lost/;
const kBack = /The graphics context is back/;
const kPaused = /Battle paused/;
const kSaved = /Profile saved as the game goes to the background/;
// The page gives up waiting after 5 s; the test allows some more.
const kReloadOffer = 9000;

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

async function withGame(body) {
    const run = await launchBrowser();
    try {
        const session = await openPage(run.browser);
        await body(session);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

// Takes the game's context away as a browser does, and waits until the game has heard of it.
async function loseContext(session) {
    const before = session.lines.length;
    await session.read(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.loseContextForTest = gl.getExtension('WEBGL_lose_context');
        window.loseContextForTest.loseContext();
        return true;
    });
    await session.waitForLine(kLost, 5000, before);
    return before;
}

// Gives it back, and waits until the game draws again.
async function restoreContext(session) {
    const before = session.lines.length;
    await session.read(() => {
        window.loseContextForTest.restoreContext();
        return true;
    });
    await session.waitForLine(kBack, 5000, before);
    await pause(1500);
}

const isLost = (session) => session.read(() => document.getElementById('canvas').getContext('webgl2').isContextLost());
const reloadShown = (session) => session.read(() => !document.getElementById('lost').classList.contains('hidden'));

// The profile's file in the page's save folder, as text, leaving out the two counters SQLite moves on at
// every write (a save of the same values changes nothing else); null when there is none.
const savedProfile = (session) => session.read(() => {
    try {
        const name = FS.readdir('/save').find((entry) => !entry.startsWith('.') && !entry.includes('-'));
        const bytes = Array.from(FS.readFile('/save/' + name));
        for (const at of [24, 25, 26, 27, 92, 93, 94, 95]) bytes[at] = 0;
        return name + ':' + bytes.join(',');
    } catch {
        return null;
    }
});

// The share of pixels whose colour moved by more than `threshold` in any channel between two screenshots
// of the same size.
function changedShare(a, b, threshold) {
    const first = decodePng(a);
    const second = decodePng(b);
    let changed = 0;
    for (let i = 0; i < first.width * first.height; i++) {
        const o = i * first.channels;
        for (let c = 0; c < 3; c++) {
            if (Math.abs(first.pixels[o + c] - second.pixels[o + c]) > threshold) {
                changed++;
                break;
            }
        }
    }
    return changed / (first.width * first.height);
}

describe('a lost graphics context', () => {
    test('in a battle: the battle pauses, and draws the same paused screen once it is back',
         async () => {
        await withGame(async (session) => {
            await session.page.goto(`${server.url}?scene=gamescene&level=1`);
            await session.waitForLine(kBattleStarted, 60000);
            await pause(3000);
            const first = await loseContext(session);
            await session.waitForLine(kPaused, 5000, first);
            assert.equal(await isLost(session), true);
            const dark = colourSpread(await session.page.screenshot());
            assert.ok(dark.commonest > 0.9, `the lost canvas still shows a picture (commonest ${dark.commonest})`);
            await restoreContext(session);
            assert.ok(await session.read(() => Module.starboardFindUi('ResumeButton')), 'no pause panel');
            const paused = await session.page.screenshot();
            const {colours, commonest} = colourSpread(paused);
            assert.ok(colours > 200 && commonest < 0.6,
                      `a flat battle after the restore: ${colours} colours, commonest ${commonest}`);

            // Paused, the battle holds still: a second loss gives back this very screen.
            const profile = await savedProfile(session);
            await loseContext(session);
            await pause(1000);
            const dark2 = await session.page.screenshot();
            await restoreContext(session);
            const again = await session.page.screenshot();
            const share = changedShare(paused, again, 24);
            const gone = changedShare(paused, dark2, 24);
            assert.ok(share < 0.01 && share < gone / 10,
                      `${(share * 100).toFixed(1)}% of the screen changed across the loss ` +
                      `(${(gone * 100).toFixed(1)}% while lost)`);
            assert.equal(await savedProfile(session), profile, 'the profile changed');
            assert.equal(await reloadShown(session), false, 'the reload message is up');
        });
    });

    test('in the main menu: the profile is saved, and the menu draws again as it was, the profile intact', async () => {
        await withGame(async (session) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame, 60000);
            await pause(3000);
            const shown = await session.page.screenshot();
            const profile = await savedProfile(session);
            const lost = await loseContext(session);
            await session.waitForLine(kSaved, 5000, lost);
            await pause(1000);
            const dark = await session.page.screenshot();
            await restoreContext(session);
            const again = await session.page.screenshot();
            const {colours, commonest} = colourSpread(again);
            assert.ok(colours > 200 && commonest < 0.6, `a flat menu: ${colours} colours, commonest ${commonest}`);
            // The menu moves on (its stars drift, its models turn), but its buttons and titles stay put:
            // little of it changes, against what the loss itself took away.
            const share = changedShare(shown, again, 64);
            const gone = changedShare(shown, dark, 64);
            assert.ok(share < 0.01 && share < gone / 4,
                      `${(share * 100).toFixed(1)}% of the menu changed across the loss ` +
                      `(${(gone * 100).toFixed(1)}% while lost)`);
            assert.ok(profile !== null, 'no profile on the save folder');
            assert.equal(await savedProfile(session), profile, 'the profile changed');
        });
    });

    test('a context that never comes back gets the page\'s message with a reload button after 5 s',
         async () => {
        await withGame(async (session) => {
            await session.page.goto(server.url);
            await session.waitForLine(kMenuFrame, 60000);
            const lostAt = Date.now();
            await loseContext(session);
            await pause(3000);
            assert.equal(await reloadShown(session), false, 'the message came too early');
            await session.waitFor(() => !document.getElementById('lost').classList.contains('hidden'), kReloadOffer);
            assert.ok(Date.now() - lostAt >= 5000, 'the message came before 5 s');
            assert.match(await session.read(() => document.getElementById('lost').textContent), /saved/);
            const label = await session.read(() => document.querySelector('#lost button').textContent);
            assert.equal(label, 'RELOAD');

            const before = session.lines.length;
            await session.page.click('#lost button');
            await session.waitForLine(kMenuFrame, 60000, before);
            assert.equal(await reloadShown(session), false, 'the message stayed after the reload');
        });
    });
});
