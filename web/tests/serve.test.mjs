// The static server: the types browsers insist on, no caching, and nothing outside the served folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {startServer} from '../serve.mjs';

let top;
let server;
before(async () => {
    // top/site is served; top/secret.txt sits beside it and must stay out of reach.
    top = fs.mkdtempSync(path.join(os.tmpdir(), 'starboard-serve-'));
    const site = path.join(top, 'site');
    fs.mkdirSync(path.join(site, 'sub'), {recursive: true});
    fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
    for (const name of ['index.html', 'starboard.js', 'starboard.wasm', 'starboard.data']) {
        fs.writeFileSync(path.join(site, name), name);
    }
    fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link.txt'));
    server = await startServer(site, 0, '127.0.0.1');
});
after(() => {
    server?.close();
    fs.rmSync(top, {recursive: true, force: true});
});

// A raw GET: the path goes out exactly as written, dots and escapes included.
function get(rawPath) {
    return new Promise((resolve, reject) => {
        const request = http.request({host: '127.0.0.1', port: server.address().port, path: rawPath}, (response) => {
            let body = '';
            response.on('data', (chunk) => (body += chunk));
            response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body}));
        });
        request.on('error', reject);
        request.end();
    });
}

test('serves the game files with their types and no caching', async () => {
    const cases = [
        ['/', 'text/html', 'index.html'],
        ['/index.html?autoplay', 'text/html', 'index.html'],
        ['/starboard.js', 'text/javascript', 'starboard.js'],
        ['/starboard.wasm', 'application/wasm', 'starboard.wasm'],
        ['/starboard.data', 'application/octet-stream', 'starboard.data'],
    ];
    for (const [url, type, body] of cases) {
        const response = await get(url);
        assert.equal(response.status, 200, url);
        assert.equal(response.headers['content-type'].split(';')[0], type, url);
        assert.equal(response.headers['cache-control'], 'no-cache', url);
        assert.equal(response.body, body, url);
    }
});

test('answers 404 for anything outside the folder, folders and missing files', async () => {
    const cases = ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/..%5csecret.txt',
                   '/link.txt', '/sub', '/sub/', '/missing.js', '/%zz'];
    for (const url of cases) {
        const response = await get(url);
        assert.equal(response.status, 404, url);
        assert.doesNotMatch(response.body, /secret/, url);
    }
});
