// The profile's backup in a browser: EXPORT on the statistics screen hands the profile to the browser as a
// download; IMPORT, in another browser with a profile of its own (another phone), takes that file through
// the page's file chooser and brings the profile back, kept across a reload; a file that is not a profile
// is refused with a line and changes nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {kAudioRunning, kMenuFrame, launchBrowser, openPage, pause, serveBuild} from './harness.mjs';

const kExported = /Profile written to \/tmp\/(starboard-profile-[\d-]+\.sqlite3) \((.*)\)$/;
const kExportLine = /Exported to your downloads as starboard-profile-[\d-]+\.sqlite3/;
const kImported = /Profile imported from \S+ \((.*)\); the one before \((.*)\) kept as \/save\/profile-backup\.sqlite3/;
const kRefused = /notes\.txt was not imported: it is damaged or not a save file\. Nothing changed\./;

let server;
before(async () => {
    server = await serveBuild();
});
after(async () => {
    await server?.close();
});

// Taps a shown UI object of the game by its name, at its middle.
async function tapUi(session, name) {
    const rect = await session.waitFor(`() => Module.starboardFindUi(${JSON.stringify(name)})`, 10000);
    await session.page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The main menu up, sound's start card tapped away, the statistics open.
async function openStatistics(session) {
    await session.page.goto(server.url);
    await session.waitForLine(kMenuFrame, 60000);
    await session.waitFor(() => !document.getElementById('start').classList.contains('hidden'));
    const before = session.lines.length;
    await session.page.touchscreen.tap(200, 450);
    await session.waitForLine(kAudioRunning, 10000, before);
    await pause(1000);
    await tapUi(session, 'StatisticsButton');
    await session.waitFor(() => Module.starboardFindUi('ImportButton'), 10000);
}

async function withBrowser(body) {
    const run = await launchBrowser();
    try {
        const session = await openPage(run.browser);
        await body(session, run);
        assert.deepEqual(session.faults(), [], 'the page logged errors');
    } finally {
        await run.close();
    }
}

// The console's text of the line matching pattern, its groups.
async function lineAfter(session, pattern, before, timeout = 15000) {
    const entry = await session.waitForLine(pattern, timeout, before);
    return entry.text.match(pattern);
}

describe('the profile\'s backup', () => {
    test('an export downloads the profile; an import in another browser brings it back', async () => {
        const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-downloads-'));
        try {
            let exported;  // [file name, summary]
            await withBrowser(async (session, run) => {
                const cdp = await run.browser.target().createCDPSession();
                await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
                const done = new Promise((resolve, reject) => {
                    const timer = setTimeout(() => reject(new Error('no download completed within 20 s')), 20000);
                    cdp.on('Browser.downloadProgress', (event) => {
                        if (event.state !== 'completed') return;
                        clearTimeout(timer);
                        resolve();
                    });
                });
                // Caught now, so a failure before the wait for it does not leave it unhandled.
                done.catch(() => {});
                await openStatistics(session);
                // Long enough in game that this profile's seconds are well past a fresh one's at its import
                // (a few seconds after its page opened): the two summaries differ.
                await pause(8000);
                const before = session.lines.length;
                await tapUi(session, 'ExportButton');
                const [, name, summary] = await lineAfter(session, kExported, before);
                await session.waitForLine(kExportLine, 10000, before);
                await done;
                const file = path.join(downloads, name);
                assert.ok(fs.existsSync(file), `no download ${name} among ${fs.readdirSync(downloads)}`);
                assert.equal(fs.readFileSync(file).subarray(0, 16).toString('latin1'), 'SQLite format 3\0');
                exported = [name, summary];
            });

            const notes = path.join(downloads, 'notes.txt');
            fs.writeFileSync(notes, 'Money=999999\n');
            await withBrowser(async (session) => {
                await openStatistics(session);
                let before = session.lines.length;
                let [chooser] = await Promise.all([session.page.waitForFileChooser({timeout: 10000}),
                                                   tapUi(session, 'ImportButton')]);
                await chooser.accept([path.join(downloads, exported[0])]);
                const [, imported, replaced] = await lineAfter(session, kImported, before);
                assert.equal(imported, exported[1], 'the profile exported is the one imported');
                assert.notEqual(replaced, exported[1], 'this browser\'s own profile was a fresh one');

                before = session.lines.length;
                [chooser] = await Promise.all([session.page.waitForFileChooser({timeout: 10000}),
                                               tapUi(session, 'ImportButton')]);
                await chooser.accept([notes]);
                await session.waitForLine(kRefused, 15000, before);

                // The imported profile is the one saved: after a reload, it exports as it was imported (its
                // seconds in game have only grown).
                await openStatistics(session);
                before = session.lines.length;
                await tapUi(session, 'ExportButton');
                const [, , again] = await lineAfter(session, kExported, before);
                const counts = (summary) => summary.match(/\d+/g).map(Number);
                const [levels, money, enemies, seconds] = counts(exported[1]);
                const [levelsNow, moneyNow, enemiesNow, secondsNow] = counts(again);
                assert.deepEqual([levelsNow, moneyNow, enemiesNow], [levels, money, enemies]);
                assert.ok(secondsNow >= seconds, `${again} after importing ${exported[1]}`);
            });
        } finally {
            fs.rmSync(downloads, {recursive: true, force: true});
        }
    });
});
