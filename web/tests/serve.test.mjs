// The static server: the types browsers insist on, revalidation (ETag, Last-Modified, 304), the compressed
// copies for a browser that accepts them, and nothing outside the served folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import zlib from 'node:zlib';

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
    // starboard.js has both copies; starboard.data only a stale brotli one (older than the file).
    fs.writeFileSync(path.join(site, 'starboard.js.br'), zlib.brotliCompressSync('starboard.js'));
    fs.writeFileSync(path.join(site, 'starboard.js.gz'), zlib.gzipSync('starboard.js'));
    fs.writeFileSync(path.join(site, 'starboard.data.br'), zlib.brotliCompressSync('stale'));
    const past = new Date(Date.now() - 60000);
    fs.utimesSync(path.join(site, 'starboard.data.br'), past, past);
    // A link in place of a copy is never followed.
    fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'starboard.wasm.br'));
    server = await startServer(site, 0, '127.0.0.1');
});
after(() => {
    server?.close();
    fs.rmSync(top, {recursive: true, force: true});
});

// A raw GET: the path goes out exactly as written, dots and escapes included. The body comes back as
// sent, not decoded.
function get(rawPath, headers = {}) {
    return new Promise((resolve, reject) => {
        const options = {host: '127.0.0.1', port: server.address().port, path: rawPath, headers};
        const request = http.request(options, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => {
                const raw = Buffer.concat(chunks);
                resolve({status: response.statusCode, headers: response.headers, body: raw.toString('latin1'), raw});
            });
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

test('sends the brotli or gzip copy to a browser that accepts it, and the file itself otherwise', async () => {
    const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
    const cases = [
        // path, Accept-Encoding, the encoding expected (none: the file itself)
        ['/starboard.js', 'gzip, deflate, br', 'br'],
        ['/starboard.js', 'br', 'br'],
        ['/starboard.js', 'gzip', 'gzip'],
        ['/starboard.js', 'br;q=0, gzip', 'gzip'],
        ['/starboard.js', '*', 'br'],
        ['/starboard.js', 'br;q=0, gzip;q=0, *', undefined],
        ['/starboard.js', 'identity', undefined],
        ['/starboard.js', undefined, undefined],
        ['/starboard.data', 'br', undefined], // the copy is older than the file
        ['/starboard.wasm', 'br', undefined], // the copy is a link
        ['/index.html', 'br, gzip', undefined], // no copies
    ];
    for (const [url, accept, encoding] of cases) {
        const label = `${url} with ${accept}`;
        const response = await get(url, accept === undefined ? {} : {'accept-encoding': accept});
        assert.equal(response.status, 200, label);
        assert.equal(response.headers['content-encoding'], encoding, label);
        assert.equal(response.headers.vary, 'Accept-Encoding', label);
        assert.equal(Number(response.headers['content-length']), response.raw.length, label);
        const body = encoding ? decode[encoding](response.raw).toString() : response.body;
        assert.equal(body, url.slice(1), label);
    }
});

test('a request that still holds the file gets a 304 without a body, by ETag or by date', async () => {
    for (const accept of [undefined, 'br']) {
        const headers = accept ? {'accept-encoding': accept} : {};
        const first = await get('/starboard.js', headers);
        assert.match(first.headers.etag, /^"[^"]+"$/);
        assert.ok(Date.parse(first.headers['last-modified']) > 0);
        const cases = [
            [{'if-none-match': first.headers.etag}, 304],
            [{'if-none-match': `"other", ${first.headers.etag}`}, 304],
            [{'if-none-match': '"other"'}, 200],
            [{'if-modified-since': first.headers['last-modified']}, 304],
            [{'if-modified-since': new Date(Date.parse(first.headers['last-modified']) - 1000).toUTCString()}, 200],
            // The tag wins over the date.
            [{'if-none-match': '"other"', 'if-modified-since': first.headers['last-modified']}, 200],
        ];
        for (const [conditions, status] of cases) {
            const response = await get('/starboard.js', {...headers, ...conditions});
            const label = `${JSON.stringify(conditions)} with ${accept}`;
            assert.equal(response.status, status, label);
            if (status === 304) {
                assert.equal(response.raw.length, 0, label);
                assert.equal(response.headers.etag, first.headers.etag, label);
            }
        }
    }
    // The plain file and its brotli copy are different bytes, so their tags differ.
    const plain = await get('/starboard.js');
    const br = await get('/starboard.js', {'accept-encoding': 'br'});
    assert.notEqual(plain.headers.etag, br.headers.etag);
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
