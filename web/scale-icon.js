// Makes a smaller square icon from the one the game drew: node web/scale-icon.js IN.png OUT.png SIZE.
// Reads the 8-bit RGB or RGBA PNG the game writes (any row filters), averages the source pixels
// under each target pixel, and writes an RGBA PNG.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function decode(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('only 8-bit RGB or RGBA PNGs');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      if (pred === undefined) throw new Error('bad row filter');
      out[y * stride + x] = (row[x] + pred) & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

function crc32(buf) {
  let c = ~0;
  for (const byte of buf) { c ^= byte; for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1)); }
  return ~c >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8); head.writeUInt32BE(data.length, 0); head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function encode(size, rgba) {
  const ihdr = Buffer.alloc(13); ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6;
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const [input, output, sizeText] = process.argv.slice(2);
const size = Number(sizeText);
const img = decode(fs.readFileSync(input));
if (img.width !== img.height || !(size > 0 && size <= img.width)) throw new Error('a square picture at least SIZE wide is needed');
const out = Buffer.alloc(size * size * 4), scale = img.width / size;
for (let y = 0; y < size; y++) for (let x = 0; x < size; x++) {
  const sum = [0, 0, 0, 0]; let n = 0;
  for (let sy = Math.floor(y * scale); sy < Math.floor((y + 1) * scale); sy++)
    for (let sx = Math.floor(x * scale); sx < Math.floor((x + 1) * scale); sx++) {
      const i = (sy * img.width + sx) * img.channels;
      for (let k = 0; k < 3; k++) sum[k] += img.pixels[i + k];
      sum[3] += img.channels === 4 ? img.pixels[i + 3] : 255;
      n++;
    }
  for (let k = 0; k < 4; k++) out[(y * size + x) * 4 + k] = Math.round(sum[k] / n);
}
fs.writeFileSync(output, encode(size, out));
