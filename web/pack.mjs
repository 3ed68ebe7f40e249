// What scripts/build-web does to a finished web build: names the build by the hash of its files and
// writes that, the file list and each file's SHA-256 into its service worker (sw.js, from web/sw.js), then writes a gzip
// and a brotli copy beside each file that compresses (web/serve.mjs sends them to a browser that accepts
// them; a static host can be told to).
//     node web/pack.mjs FOLDER
// Prints the build's hash.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const kWorker = 'sw.js';
const kCopies = ['.gz', '.br'];
// Pictures are compressed already; everything else of the build is text or compresses well.
const kCompressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.css', '.svg']);

// The build's files, relative with forward slashes, sorted: everything but the worker and the copies.
export function buildFiles(folder) {
    const files = [];
    const walk = (relative) => {
        for (const entry of fs.readdirSync(path.join(folder, relative), {withFileTypes: true})) {
            const name = relative ? `${relative}/${entry.name}` : entry.name;
            if (entry.isDirectory()) walk(name);
            else if (entry.isFile() && name !== kWorker && !kCopies.includes(path.extname(name))) files.push(name);
        }
    };
    walk('');
    return files.sort();
}

// Each file's SHA-256, and a short hash over every file's name and SHA-256: any change to the build
// changes it.
export function buildSums(folder, files) {
    const hash = crypto.createHash('sha256');
    const sha256 = {};
    for (const file of files) {
        sha256[file] = crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, file))).digest('hex');
        hash.update(`${file}\0${sha256[file]}\0`);
    }
    return {hash: hash.digest('hex').slice(0, 16), sha256};
}

function writeCopies(folder, file) {
    const source = path.join(folder, file);
    const data = fs.readFileSync(source);
    const copies = {
        '.gz': () => zlib.gzipSync(data, {level: 9}),
        '.br': () => zlib.brotliCompressSync(data, {params: {
            [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
            [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        }}),
    };
    for (const [suffix, compress] of Object.entries(copies)) {
        const target = source + suffix;
        fs.rmSync(target, {force: true});
        const packed = compress();
        // A copy no smaller than the file is left out: the file itself goes.
        if (packed.length < data.length) fs.writeFileSync(target, packed);
    }
}

export function pack(folder) {
    const files = buildFiles(folder);
    const {hash, sha256} = buildSums(folder, files);
    const template = fs.readFileSync(path.join(here, kWorker), 'utf8');
    const marker = /\/\* BUILD \*\/ [^\n]*;/;
    if (!marker.test(template)) throw new Error(`pack: no build marker in ${path.join(here, kWorker)}`);
    const worker = template.replace(marker, () => `/* BUILD */ ${JSON.stringify({hash, files, sha256})};`);
    fs.writeFileSync(path.join(folder, kWorker), worker);

    // Copies of files that are gone would be served for nothing: they go first.
    const all = [...buildFiles(folder), kWorker];
    for (const file of fs.readdirSync(folder, {recursive: true})) {
        const name = String(file).split(path.sep).join('/');
        if (kCopies.includes(path.extname(name)) && !all.includes(name.slice(0, -3))) {
            fs.rmSync(path.join(folder, name), {force: true});
        }
    }
    for (const file of all) {
        if (kCompressible.has(path.extname(file).toLowerCase())) writeCopies(folder, file);
    }
    return hash;
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
    const folder = process.argv[2];
    if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
        console.error('pack: usage: node web/pack.mjs FOLDER (a web build with its index.html)');
        process.exit(2);
    }
    console.log(pack(folder));
}
