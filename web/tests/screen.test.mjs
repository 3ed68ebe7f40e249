// The phone's screen in headless Chromium: the safe-area insets of a notch move the battle's HUD in (the
// page's --sat/--sal custom properties stand in for env(safe-area-inset-*), which the emulator leaves at
// zero), and a touch phone held sideways gets the game's card asking for it upright over a paused battle.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {kPhone, launchBrowser, openPage, serveBuild} from './harness.mjs';

const kBattle = '?scene=gamescene&level=1';
const kBattleStarted = /starting TheGame/;
const kInsets = /Safe area insets \(window pixels\): top 100, right 0, bottom 0, left 40/;
const kCardUp = /Asking for the phone upright/;
const kCardGone = /The phone is upright again/;
const kPaused = /Battle paused/;
const kSideways = {...kPhone, width: 915, height: 412};

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

async function withPage(viewport, body) {
    const run = await launchBrowser();
    try {
        const session = await openPage(run.browser);
        await session.page.setViewport(viewport);
        await body(session);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

// Where a shown UI object of the game lies on the page (CSS pixels), or null.
function findUi(session, name) {
    return session.read(`() => Module.starboardFindUi(${JSON.stringify(name)})`);
}

function assertMoved(from, to, dx, dy, what) {
    const moved = {x: to.x - from.x, y: to.y - from.y};
    assert.ok(Math.abs(moved.x - dx) < 0.6 && Math.abs(moved.y - dy) < 0.6,
              `${what} moved by ${JSON.stringify(moved)}, not by ${dx}, ${dy}`);
}

function assertInside(rect, viewport, margin, what) {
    assert.ok(rect, `${what} is not shown`);
    assert.ok(rect.x >= margin && rect.y >= margin && rect.x + rect.width <= viewport.width - margin &&
              rect.y + rect.height <= viewport.height - margin,
              `${what} at ${JSON.stringify(rect)} is outside the window ${JSON.stringify(viewport)}`);
}

describe('the phone\'s screen', () => {
    test('a notch\'s insets move the battle\'s HUD in by as much', async () => {
        await withPage(kPhone, async (session) => {
            await session.page.goto(server.url + kBattle);
            await session.waitForLine(kBattleStarted, 60000);
            const money = await findUi(session, 'MoneyText');
            const reset = await findUi(session, 'ResetGridButton');
            assert.ok(money && reset, 'the HUD is not up');

            const before = session.lines.length;
            await session.read(() => {
                document.documentElement.style.setProperty('--sat', '50px');
                document.documentElement.style.setProperty('--sal', '20px');
                return true;
            });
            await session.waitForLine(kInsets, 10000, before);
            // The layout follows in the frame after the insets arrive.
            await session.waitFor(`() => Module.starboardFindUi('MoneyText').y > ${money.y + 1}`, 5000);
            const movedMoney = await findUi(session, 'MoneyText');
            const movedReset = await findUi(session, 'ResetGridButton');
            // MoneyText is pinned to the top left: in by both insets. ResetGridButton, pinned to the top
            // right, only down by the notch.
            assertMoved(money, movedMoney, 20, 50, 'MoneyText');
            assertMoved(reset, movedReset, 0, 50, 'ResetGridButton');
        });
    });

    test('a touch phone held sideways gets the card over a paused battle, and upright the pause panel',
         async () => {
        await withPage(kSideways, async (session) => {
            await session.page.goto(server.url + kBattle);
            await session.waitForLine(kCardUp, 60000);
            await session.waitForLine(kPaused, 15000);
            assertInside(await findUi(session, 'UprightText'), kSideways, 8, 'the card\'s text');
            // The page's own card for sound waits until the phone is upright.
            await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'));
            const startShown = () => getComputedStyle(document.getElementById('start')).display !== 'none';
            assert.equal(await session.read(startShown), false,
                         'the tap-for-sound card covers the game\'s card');

            const before = session.lines.length;
            await session.page.setViewport(kPhone);
            await session.waitForLine(kCardGone, 10000, before);
            await session.waitFor(() => Module.starboardFindUi('UprightText') === null, 5000);
            assertInside(await findUi(session, 'ResumeButton'), kPhone, 8, 'the pause panel\'s RESUME');
            assert.equal(await session.read(startShown), true, 'the tap-for-sound card stays away upright');
        });
    });

    test('a browser with a mouse keeps the portrait strip in a wide window, with no card', async () => {
        const desk = {width: 915, height: 412, deviceScaleFactor: 1, isMobile: false, hasTouch: false};
        await withPage(desk, async (session) => {
            await session.page.goto(server.url + kBattle);
            await session.waitForLine(kBattleStarted, 60000);
            const strip = /Window 915x412 \(drawable 915x412, game area 232x412 at 341,0\)/;
            await session.waitForLine(strip, 1000);
            // The card would have come up in the battle's first frames.
            await new Promise((resolve) => setTimeout(resolve, 1500));
            assert.equal(await findUi(session, 'UprightText'), null);
            assert.ok(!session.lines.some((line) => kCardUp.test(line.text) || kPaused.test(line.text)),
                      'the card came up or the battle paused');
        });
    });
});
