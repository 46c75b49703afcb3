'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { distanceSquared, poleOfInaccessibility } = require('../lib/raster');

function maskFrom(rows) {
  const height = rows.length, width = rows[0].length;
  const data = new Uint8Array(width * height);
  rows.forEach((r, y) => [...r].forEach((c, x) => { data[y * width + x] = c === '#' ? 1 : 0; }));
  return { width, height, data };
}

function bruteDistanceSquared(mask) {
  const out = new Float64Array(mask.width * mask.height);
  const outside = (x, y) => x < 0 || y < 0 || x >= mask.width || y >= mask.height || !mask.data[y * mask.width + x];
  for (let y = 0; y < mask.height; y++) {
    for (let x = 0; x < mask.width; x++) {
      if (outside(x, y)) continue;
      let best = Infinity;
      for (let v = -1; v <= mask.height; v++) {
        for (let u = -1; u <= mask.width; u++) {
          if (outside(u, v)) best = Math.min(best, (u - x) ** 2 + (v - y) ** 2);
        }
      }
      out[y * mask.width + x] = best;
    }
  }
  return out;
}

test('distance transform matches brute force on random masks, edges counting as outside', () => {
  let seed = 12345;
  const rand = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  for (const [w, h, fill] of [[17, 11, 0.8], [9, 23, 0.95], [30, 30, 0.6], [1, 5, 1]]) {
    const data = new Uint8Array(w * h).map(() => (rand() < fill ? 1 : 0));
    const mask = { width: w, height: h, data };
    assert.deepStrictEqual([...distanceSquared(mask)], [...bruteDistanceSquared(mask)], `${w}x${h}`);
  }
});

test('pole lies inside the shape where the bounding-box centre does not', () => {
  const cases = {
    // An L: the box centre falls in the empty corner.
    L: [
      '##########',
      '##########',
      '##########',
      '###.......',
      '###.......',
      '###.......',
      '###.......',
    ],
    // A ring: the box centre is the hole.
    ring: [
      '###########',
      '###########',
      '###########',
      '###.....###',
      '###.....###',
      '###.....###',
      '###.....###',
      '###.....###',
      '###########',
      '###########',
      '###########',
    ],  };
  for (const [name, rows] of Object.entries(cases)) {
    const mask = maskFrom(rows);
    const cx = Math.floor(mask.width / 2), cy = Math.floor(mask.height / 2);
    assert.strictEqual(mask.data[cy * mask.width + cx], 0, `${name}: box centre should be outside`);
    const pole = poleOfInaccessibility(mask);
    assert.strictEqual(mask.data[pole.y * mask.width + pole.x], 1, `${name}: pole outside the shape`);
    assert.ok(pole.radius >= 1.9, `${name}: pole hugs an edge (r=${pole.radius})`);
  }
});

test('pole of a square is its centre and an empty mask has none', () => {
  const rows = Array.from({ length: 9 }, () => '.........');
  const square = rows.map((r, y) => (y >= 2 && y <= 6 ? '..#####..' : r));
  assert.deepStrictEqual(poleOfInaccessibility(maskFrom(square)), { x: 4, y: 4, radius: 3, area: 25 });
  assert.strictEqual(poleOfInaccessibility(maskFrom(rows)), null);
});
