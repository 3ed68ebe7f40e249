// The phone's screen in headless Chromium: the safe-area insets of a notch move the battle's HUD in (the
// page's --sat/--sal custom properties stand in for env(safe-area-inset-*), which the emulator leaves at
// zero).
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {kPhone, launchBrowser, openPage, serveBuild} from './harness.mjs';

const kBattle = '?scene=gamescene&level=1';
const kBattleStarted = /starting TheGame/;
const kInsets = /Safe area insets \(window pixels\): top 100, right 0, bottom 0, left 40/;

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
            assert.ok(Math.abs(movedMoney.x - money.x - 20) < 0.6, `MoneyText x ${money.x} -> ${movedMoney.x}`);
            assert.ok(Math.abs(movedMoney.y - money.y - 50) < 0.6, `MoneyText y ${money.y} -> ${movedMoney.y}`);
            // Pinned to the top right: down by the notch, not sideways.
            assert.ok(Math.abs(movedReset.x - reset.x) < 0.6, `ResetGridButton x ${reset.x} -> ${movedReset.x}`);
            assert.ok(Math.abs(movedReset.y - reset.y - 50) < 0.6, `ResetGridButton y ${reset.y} -> ${movedReset.y}`);
        });
    });
});
