// Packing a web build: the worker learns the build's hash, its files and their SHA-256, any changed file changes the hash,
// and each file that compresses gets its gzip and brotli copies (the old ones of a gone file go).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {pack} from '../pack.mjs';

function packed(folder) {
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    return JSON.parse(worker.match(/\/\* BUILD \*\/ ([^\n]*);/)[1]);
}

test('names the build by its files and writes compressed copies beside them', () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-pack-'));
    try {
        fs.mkdirSync(path.join(folder, 'icons'));
        const text = 'starboard '.repeat(200);
        fs.writeFileSync(path.join(folder, 'index.html'), text);
        fs.writeFileSync(path.join(folder, 'starboard.wasm'), text + 'wasm');
        fs.writeFileSync(path.join(folder, 'icons', 'starboard-192.png'), 'not really a picture');
        fs.writeFileSync(path.join(folder, 'gone.js.br'), 'a copy of nothing');

        const first = pack(folder);
        assert.match(first, /^[0-9a-f]{16}$/);
        const build = packed(folder);
        assert.deepEqual(build.hash, first);
        assert.deepEqual(build.files, ['icons/starboard-192.png', 'index.html', 'starboard.wasm']);
        for (const file of build.files) {
            const sum = crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, file))).digest('hex');
            assert.equal(build.sha256[file], sum, file);
        }
        for (const file of ['index.html', 'starboard.wasm', 'sw.js']) {
            const data = fs.readFileSync(path.join(folder, file));
            assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(folder, file + '.gz'))), data, file);
            assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(folder, file + '.br'))), data, file);
        }
        assert.equal(fs.existsSync(path.join(folder, 'icons', 'starboard-192.png.gz')), false, 'a picture compressed');
        assert.equal(fs.existsSync(path.join(folder, 'gone.js.br')), false, 'a stale copy kept');

        // Packing again changes nothing; one changed byte anywhere, even in a picture, changes the name.
        assert.equal(pack(folder), first);
        fs.appendFileSync(path.join(folder, 'icons', 'starboard-192.png'), '!');
        const second = pack(folder);
        assert.notEqual(second, first);
        assert.equal(packed(folder).hash, second);
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});
