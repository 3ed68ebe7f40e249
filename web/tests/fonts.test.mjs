// The fonts packed into starboard.data are cut down to the game's characters: each still has a glyph for
// every character any text of the game can show. The texts are the string and character literals of the
// code that draws (engine/, game/, content/), escapes decoded, plus every printable ASCII character, which
// covers the digits, signs and letters of formatted numbers.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';

import {webDir} from './harness.mjs';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const kDrawingCode = ['engine', 'game', 'content'];

// The files Emscripten's packager put into starboard.data, as starboard.js lists them.
function packedFiles() {
    const script = fs.readFileSync(path.join(webDir, 'starboard.js'), 'utf8');
    const list = script.match(/"files":(\[[^\]]*\])/);
    assert.ok(list, 'starboard.js lists no packed files');
    const data = fs.readFileSync(path.join(webDir, 'starboard.data'));
    return JSON.parse(list[1]).map((f) => ({name: f.filename, bytes: data.subarray(f.start, f.end)}));
}

// The code points a TrueType font maps to a glyph, from its Windows Unicode cmap (format 12 or 4).
function mappedCharacters(font) {
    const tables = new Map();
    for (let t = 0; t < font.readUInt16BE(4); ++t) {
        const record = 12 + 16 * t;
        tables.set(font.toString('latin1', record, record + 4), font.readUInt32BE(record + 8));
    }
    const cmap = tables.get('cmap');
    assert.ok(cmap !== undefined, 'the font has no cmap');
    const subtables = new Map();
    for (let k = 0; k < font.readUInt16BE(cmap + 2); ++k) {
        const record = cmap + 4 + 8 * k;
        const at = cmap + font.readUInt32BE(record + 4);
        subtables.set(`${font.readUInt16BE(record)}.${font.readUInt16BE(record + 2)}.${font.readUInt16BE(at)}`, at);
    }
    const mapped = new Set();
    const full = subtables.get('3.10.12');
    if (full !== undefined) {
        for (let g = 0; g < font.readUInt32BE(full + 12); ++g) {
            const group = full + 16 + 12 * g;
            for (let c = font.readUInt32BE(group); c <= font.readUInt32BE(group + 4); ++c) mapped.add(c);
        }
        return mapped;
    }
    const bmp = subtables.get('3.1.4');
    assert.ok(bmp !== undefined, 'the font has no Unicode cmap');
    const segments = font.readUInt16BE(bmp + 6) / 2;
    const ends = bmp + 14;
    const starts = ends + 2 * segments + 2;
    const deltas = starts + 2 * segments;
    const rangeOffsets = deltas + 2 * segments;
    for (let s = 0; s < segments; ++s) {
        const start = font.readUInt16BE(starts + 2 * s);
        const delta = font.readUInt16BE(deltas + 2 * s);
        const rangeAt = rangeOffsets + 2 * s;
        const rangeOffset = font.readUInt16BE(rangeAt);
        for (let c = start; c <= font.readUInt16BE(ends + 2 * s) && c !== 0xffff; ++c) {
            let glyph = rangeOffset === 0 ? c : font.readUInt16BE(rangeAt + rangeOffset + 2 * (c - start));
            if (rangeOffset !== 0 && glyph === 0) continue;
            glyph = (glyph + delta) & 0xffff;
            if (glyph !== 0) mapped.add(c);
        }
    }
    return mapped;
}

// The characters of a C++ literal's body, its escapes decoded (\x and octal escapes are bytes of UTF-8).
function decodeLiteral(body) {
    const bytes = [];
    const push = (text) => bytes.push(...Buffer.from(text, 'utf8'));
    const simple = {n: '\n', t: '\t', r: '\r', a: '\x07', b: '\b', f: '\f', v: '\v', '\\': '\\', "'": "'", '"': '"', '?': '?'};
    for (let i = 0; i < body.length;) {
        if (body[i] !== '\\') {
            const c = String.fromCodePoint(body.codePointAt(i));
            push(c);
            i += c.length;
            continue;
        }
        const e = body[i + 1];
        let m;
        if (e in simple) {
            push(simple[e]);
            i += 2;
        } else if ((m = /^x([0-9a-fA-F]+)/.exec(body.slice(i + 1)))) {
            bytes.push(parseInt(m[1], 16) & 0xff);
            i += 1 + m[0].length;
        } else if ((m = /^[0-7]{1,3}/.exec(body.slice(i + 1)))) {
            bytes.push(parseInt(m[0], 8) & 0xff);
            i += 1 + m[0].length;
        } else if ((m = /^(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8})/.exec(body.slice(i + 1)))) {
            push(String.fromCodePoint(parseInt(m[0].slice(1), 16)));
            i += 1 + m[0].length;
        } else {
            throw new Error(`unknown escape \\${e}`);
        }
    }
    return new TextDecoder('utf-8', {fatal: true}).decode(Uint8Array.from(bytes));
}

// Every string and character literal of a C++ source, with its line; comments are skipped.
function literalsOf(source) {
    const found = [];
    let line = 1;
    let i = 0;
    const count = (text) => { line += text.split('\n').length - 1; };
    while (i < source.length) {
        const rest = source.slice(i, i + 2);
        if (rest === '//') {
            const end = source.indexOf('\n', i);
            i = end < 0 ? source.length : end;
        } else if (rest === '/*') {
            const end = source.indexOf('*/', i + 2);
            if (end < 0) throw new Error(`line ${line}: a comment does not end`);
            count(source.slice(i, end + 2));
            i = end + 2;
        } else if (/[0-9]/.test(source[i])) {
            // A number, digit separators (1'000) included.
            const m = /^[0-9][0-9A-Za-z_.]*(?:'[0-9A-Za-z_]+)*/.exec(source.slice(i));
            i += m[0].length;
        } else if (/[A-Za-z_]/.test(source[i])) {
            const word = /^[A-Za-z_][A-Za-z0-9_]*/.exec(source.slice(i))[0];
            i += word.length;
            if (/^(u8|u|U|L)?R$/.test(word) && source[i] === '"') {
                const open = source.indexOf('(', i);
                const close = `)${source.slice(i + 1, open)}"`;
                const end = open < 0 ? -1 : source.indexOf(close, open);
                if (end < 0) throw new Error(`line ${line}: a raw string does not end`);
                found.push({text: source.slice(open + 1, end), line});
                count(source.slice(i, end));
                i = end + close.length;
            }
        } else if (source[i] === '"' || source[i] === "'") {
            const quote = source[i];
            let end = i + 1;
            while (source[end] !== quote) {
                if (end >= source.length || source[end] === '\n') throw new Error(`line ${line}: a literal does not end`);
                end += source[end] === '\\' ? 2 : 1;
            }
            found.push({text: decodeLiteral(source.slice(i + 1, end)), line});
            i = end + 1;
        } else {
            if (source[i] === '\n') ++line;
            ++i;
        }
    }
    return found;
}

function sourceFiles(folder) {
    return fs.readdirSync(folder, {withFileTypes: true, recursive: true})
        .filter((e) => e.isFile() && /\.(cpp|hpp|h)$/.test(e.name))
        .map((e) => path.join(e.parentPath ?? e.path, e.name));
}

// Each character a text may show, with the first place it comes from.
function shownCharacters() {
    const shown = new Map();
    for (let c = 0x20; c < 0x7f; ++c) shown.set(c, 'printable ASCII');
    for (const folder of kDrawingCode) {
        for (const file of sourceFiles(path.join(repoRoot, folder))) {
            for (const {text, line} of literalsOf(fs.readFileSync(file, 'utf8'))) {
                for (const c of text) {
                    const code = c.codePointAt(0);
                    if (code >= 0x20 && !shown.has(code)) shown.set(code, `${path.relative(repoRoot, file)}:${line}`);
                }
            }
        }
    }
    return shown;
}

test('the literals are read with their escapes and without comments', () => {
    const source = [
        '// a comment\'s "quote" is no text',
        'auto a = "MATCH  \\u00b7  FIRE"; char b = \'$\';',
        '/* "nor here" */ int n = 1\'000; auto c = u8"\\xe2\\x86\\xbb\\n";',
        'auto d = R"x(raw "one" \\u00b7)x"; auto e = "\\"\\\\";',
    ].join('\n');
    assert.deepEqual(literalsOf(source), [
        {text: 'MATCH  \u00b7  FIRE', line: 2}, {text: '$', line: 2}, {text: '\u21bb\n', line: 3},
        {text: 'raw "one" \\u00b7', line: 4}, {text: '"\\', line: 4},
    ]);
});

test('each packed font is cut down and still draws every character the game can show', () => {
    const fonts = packedFiles().filter((f) => f.name.endsWith('.ttf'));
    assert.equal(fonts.length, 2, `two fonts are packed (${fonts.map((f) => f.name).join(', ')})`);
    const shown = shownCharacters();
    assert.ok(shown.size > 95, 'the drawing code has texts beyond ASCII');
    for (const font of fonts) {
        const mapped = mappedCharacters(font.bytes);
        const missing = [...shown].filter(([c]) => !mapped.has(c))
            .map(([c, where]) => `U+${c.toString(16).toUpperCase().padStart(4, '0')} ${String.fromCodePoint(c)} (${where})`);
        assert.deepEqual(missing, [], `${font.name} lacks characters: add them to scripts/subset-fonts`);
        // The whole DejaVu fonts map some 5,900 characters; the game shows about a hundred.
        assert.ok(mapped.size < 2 * shown.size, `${font.name} maps ${mapped.size} characters: it was not cut down`);
    }
});
