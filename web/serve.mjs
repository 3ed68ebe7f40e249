// A small static file server for the web build: the game's files with the types browsers insist on
// (WebAssembly streaming compiles only application/wasm), no caching so a rebuilt game is picked up,
// no directory listing and nothing outside the served folder.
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
                response.writeHead(200, {
                    'Content-Type': kTypes[path.extname(real).toLowerCase()] || 'application/octet-stream',
                    'Content-Length': stats.size,
                    'Cache-Control': 'no-cache',
                    'X-Content-Type-Options': 'nosniff',
                });
                if (request.method === 'HEAD') return response.end();
                fs.createReadStream(real).on('error', () => response.destroy()).pipe(response);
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
        if (lan) console.log(`On a phone on the same network: http://${lan}:${actual}/`);
    }, (error) => {
        console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
        process.exit(1);
    });
}
