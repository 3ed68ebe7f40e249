// A small static file server for the web build: the game's files with the types browsers insist on
// (WebAssembly streaming compiles only application/wasm), revalidated on every use so a rebuilt game is
// picked up (an ETag and Last-Modified, a 304 when the browser's copy is still the file), the brotli or
// gzip copy scripts/build-web writes beside a file when the browser accepts it, no directory listing and
// nothing outside the served folder.
//     node web/serve.mjs FOLDER [PORT] [HOST]
// Port 0 picks a free one; the line "Serving FOLDER at http://localhost:PORT/" tells which.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

// The file a request path names inside root, or null when it leaves root or is not a plain path.
export function resolveInside(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) return null;
    if (decoded.endsWith('/')) decoded += 'index.html';
    const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
    return file.startsWith(root + path.sep) ? file : null;
}

// The compressed copies beside a file, best first, with the Content-Encoding each is sent under.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// Whether an Accept-Encoding header lets `encoding` be sent: named (or "*") without a q of 0.
export function acceptsEncoding(header, encoding) {
    const weights = new Map();
    for (const part of String(header || '').split(',')) {
        const [name, ...parameters] = part.trim().toLowerCase().split(';');
        const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (name) weights.set(name, q ? Number(q.slice(2)) : 1);
    }
    const weight = weights.has(encoding) ? weights.get(encoding) : weights.get('*');
    return weight > 0;
}

// The file to send for `real` and its encoding: a compressed copy where one exists and is accepted.
function pickVariant(real, stats, acceptEncoding, done) {
    const candidates = kEncodings.filter(([name]) => acceptsEncoding(acceptEncoding, name));
    const next = (i) => {
        if (i >= candidates.length) return done(real, stats, null);
        const [name, suffix] = candidates[i];
        fs.lstat(real + suffix, (error, copy) => {
            // Only a plain file (a link could lead out of the folder), and not one older than its file,
            // which a rebuild without new copies leaves stale: then the plain file goes.
            if (error || !copy.isFile() || copy.mtimeMs < stats.mtimeMs) return next(i + 1);
            done(real + suffix, copy, name);
        });
    };
    next(0);
}

// Strong validators of one variant: the encoding is part of the tag, as each variant has its own bytes.
function entityTag(stats, encoding) {
    return `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
}

function isFresh(request, tag, modified) {
    const match = request.headers['if-none-match'];
    if (match !== undefined) {
        return match.split(',').some((t) => t.trim() === '*' || t.trim().replace(/^W\//, '') === tag);
    }
    const since = Date.parse(request.headers['if-modified-since'] || '');
    return Number.isFinite(since) && Math.floor(modified / 1000) * 1000 <= since;
}

function send(response, status, text) {
    response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache'});
    response.end(text + '\n');
}

export function startServer(folder, port = 8000, host = '0.0.0.0') {
    const root = fs.realpathSync(path.resolve(folder));
    const server = http.createServer((request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') return send(response, 405, 'Method not allowed');
        const file = resolveInside(root, request.url || '/');
        if (!file) return send(response, 404, 'Not found');
        fs.realpath(file, (error, real) => {
            // A link inside the folder may point out of it: the real path is held to the same rule.
            if (error || !real.startsWith(root + path.sep)) return send(response, 404, 'Not found');
            fs.stat(real, (statError, stats) => {
                if (statError || !stats.isFile()) return send(response, 404, 'Not found');
                pickVariant(real, stats, request.headers['accept-encoding'], (body, bodyStats, encoding) => {
                    const tag = entityTag(bodyStats, encoding);
                    const headers = {
                        'Content-Type': kTypes[path.extname(real).toLowerCase()] || 'application/octet-stream',
                        'Cache-Control': 'no-cache',
                        'ETag': tag,
                        'Last-Modified': new Date(stats.mtimeMs).toUTCString(),
                        'Vary': 'Accept-Encoding',
                        'X-Content-Type-Options': 'nosniff',
                    };
                    if (encoding) headers['Content-Encoding'] = encoding;
                    if (isFresh(request, tag, stats.mtimeMs)) {
                        response.writeHead(304, headers);
                        return response.end();
                    }
                    headers['Content-Length'] = bodyStats.size;
                    response.writeHead(200, headers);
                    if (request.method === 'HEAD') return response.end();
                    fs.createReadStream(body).on('error', () => response.destroy()).pipe(response);
                });
            });
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

// The machine's first non-internal IPv4 address, for a phone on the same network.
export function lanAddress() {
    for (const entries of Object.values(os.networkInterfaces())) {
        for (const entry of entries || []) {
            if (entry.family === 'IPv4' && !entry.internal) return entry.address;
        }
    }
    return null;
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
    const folder = process.argv[2] || 'build/web';
    const port = Number(process.argv[3] ?? 8000);
    const host = process.argv[4] || '0.0.0.0';
    if (!fs.existsSync(path.join(folder, 'index.html'))) {
        console.error(`serve: no index.html in ${folder} (scripts/build-web makes it)`);
        process.exit(1);
    }
    startServer(folder, port, host).then((server) => {
        const actual = server.address().port;
        console.log(`Serving ${path.resolve(folder)} at http://localhost:${actual}/`);
        const lan = host === '0.0.0.0' ? lanAddress() : null;
        if (lan) {
            console.log(`On a phone on the same network: http://${lan}:${actual}/`);
            console.log('  (plain http there: the game plays, but only online and without installing; README.md tells how to serve it over https)');
        }
    }, (error) => {
        console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
        process.exit(1);
    });
}
