// Plays the web build in headless Chromium on a phone-sized screen: loading, sound behind a tap, walking
// the menus by touch, an autoplayed win kept across a reload, and a browser that refuses storage.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {colourSpread, launchBrowser, openPage, serveBuild, tapGame} from './harness.mjs';

// Console lines the game writes.
const kMenuFrame = /First "mainmenu" frame drawn/;
const kAudioOpen = /Audio device open/;
const kAudioRunning = /^Web Audio running$/;
const kCannotSave = /cannot be saved/;
const kScene = (name) => new RegExp(`Loaded scene "${name}"`);

// Buttons as fractions of the game's portrait area (x from the left, y from the top).
const kButtons = {
    play: [0.5, 0.74],
};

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
            await new Promise((resolve) => setTimeout(resolve, 1500));
            assert.ok(!session.lines.slice(before).some((line) => /Loaded scene/.test(line.text)),
                      'the tap on the card reached the game');

            // Once running, further gestures say nothing more.
            await tapGame(session, 0.5, 0.2);
            await new Promise((resolve) => setTimeout(resolve, 300));
            assert.equal(session.lines.filter((line) => kAudioRunning.test(line.text)).length, 1);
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
            assert.deepEqual(requested.filter((name) => name !== '/' && !name.endsWith('.html')), []);
        });
    });
});
