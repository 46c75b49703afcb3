'use strict';
const test = require('node:test');
const assert = require('node:assert');
const xml = require('../lib/xml');

const SVG = '<?xml version="1.0"?>\n<!-- a > comment -->\n<svg viewBox="0 0 10 10">'
  + '<g id="LAYER_EFO" data-x=\'a>b\'><path id="P1" style="fill:none"><title>liver &amp; co</title></path><use id="U1"/></g></svg>';

test('round trip keeps content and edits land on the right element', () => {
  const doc = xml.parse(SVG);
  assert.strictEqual(xml.serialize(xml.parse(xml.serialize(doc))), xml.serialize(doc));
  const p = xml.findById(doc, 'P1');
  assert.strictEqual(xml.textOf(p), 'liver &amp; co');
  assert.strictEqual(xml.attr(xml.findById(doc, 'LAYER_EFO'), 'data-x'), 'a>b');
  const copy = xml.clone(doc);
  xml.setAttr(xml.findById(copy, 'P1'), 'style', 'fill:#ff0000');
  assert.strictEqual(xml.attr(p, 'style'), 'fill:none', 'clone shares attributes with the original');
  const out = xml.serialize(copy);
  assert.match(out, /<path id="P1" style="fill:#ff0000"><title>/);
  assert.match(out, /<use id="U1"\/>/);
  assert.match(out, /^<\?xml version="1.0"\?>\n<!-- a > comment -->/);
});

test('malformed input is reported', () => {
  for (const bad of ['<svg><g></svg>', '<svg>', '<svg a=1/>', '<!-- open']) {
    assert.throws(() => xml.parse(bad), Error, bad);
  }
});
