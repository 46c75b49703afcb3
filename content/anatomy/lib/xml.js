'use strict';
// A small XML reader/writer for the drawing files. It keeps attribute values
// and text exactly as written so that a parse + serialize round trip changes
// nothing but what the caller edits.

function parseAttrs(src, where) {
  const attrs = [];
  const re = /\s*([^\s=\/>]+)\s*=\s*("([^"]*)"|'([^']*)')/gy;
  let pos = 0;
  while (pos < src.length) {
    if (/^\s*$/.test(src.slice(pos))) break;
    re.lastIndex = pos;
    const m = re.exec(src);
    if (!m) throw new Error(`bad attribute syntax near offset ${where + pos}`);
    attrs.push([m[1], m[3] !== undefined ? m[3] : m[4]]);
    pos = re.lastIndex;
  }
  return attrs;
}

function parse(text) {
  const root = { type: 'document', children: [] };
  const stack = [root];
  let i = 0;
  const top = () => stack[stack.length - 1];
  while (i < text.length) {
    if (text.startsWith('<!--', i)) {
      const end = text.indexOf('-->', i + 4);
      if (end < 0) throw new Error(`unterminated comment at offset ${i}`);
      top().children.push({ type: 'raw', text: text.slice(i, end + 3) });
      i = end + 3;
    } else if (text.startsWith('<?', i) || text.startsWith('<!', i)) {
      const end = text.indexOf('>', i);
      if (end < 0) throw new Error(`unterminated declaration at offset ${i}`);
      top().children.push({ type: 'raw', text: text.slice(i, end + 1) });
      i = end + 1;
    } else if (text.startsWith('</', i)) {
      const end = text.indexOf('>', i);
      if (end < 0) throw new Error(`unterminated end tag at offset ${i}`);
      const name = text.slice(i + 2, end).trim();
      const open = top();
      if (open.type !== 'element' || open.name !== name) {
        throw new Error(`end tag </${name}> at offset ${i} does not match <${open.name || '#document'}>`);
      }
      stack.pop();
      i = end + 1;
    } else if (text[i] === '<') {
      // Find the end of the tag, skipping '>' inside quoted values.
      let j = i + 1;
      let quote = null;
      for (; j < text.length; j++) {
        const c = text[j];
        if (quote) { if (c === quote) quote = null; } else if (c === '"' || c === "'") quote = c; else if (c === '>') break;
      }
      if (j >= text.length) throw new Error(`unterminated tag at offset ${i}`);
      let body = text.slice(i + 1, j);
      const selfClosing = body.endsWith('/');
      if (selfClosing) body = body.slice(0, -1);
      const nameMatch = /^[^\s\/>]+/.exec(body);
      if (!nameMatch) throw new Error(`tag without a name at offset ${i}`);
      const el = { type: 'element', name: nameMatch[0], attrs: parseAttrs(body.slice(nameMatch[0].length), i), children: [] };
      top().children.push(el);
      if (!selfClosing) stack.push(el);
      i = j + 1;
    } else {
      const end = text.indexOf('<', i);
      const stop = end < 0 ? text.length : end;
      top().children.push({ type: 'text', text: text.slice(i, stop) });
      i = stop;
    }
  }
  if (stack.length !== 1) throw new Error(`unclosed element <${top().name}>`);
  return root;
}

function serialize(node) {
  switch (node.type) {
    case 'document': return node.children.map(serialize).join('');
    case 'raw': case 'text': return node.text;
    case 'element': {
      const attrs = node.attrs.map(([k, v]) => ` ${k}="${v.replace(/"/g, '&quot;')}"`).join('');
      if (node.children.length === 0) return `<${node.name}${attrs}/>`;
      return `<${node.name}${attrs}>${node.children.map(serialize).join('')}</${node.name}>`;
    }
    default: throw new Error(`unknown node type ${node.type}`);
  }
}

function attr(el, name) {
  const a = el.attrs.find(([k]) => k === name);
  return a ? a[1] : undefined;
}

function setAttr(el, name, value) {
  const a = el.attrs.find(([k]) => k === name);
  if (value === undefined) el.attrs = el.attrs.filter(([k]) => k !== name);
  else if (a) a[1] = value;
  else el.attrs.push([name, value]);
}

function elements(node) {
  return node.children.filter((c) => c.type === 'element');
}

function* walk(node) {
  for (const c of node.children || []) {
    if (c.type === 'element') { yield c; yield* walk(c); }
  }
}

function findById(root, id) {
  for (const el of walk(root)) if (attr(el, 'id') === id) return el;
  return null;
}

function textOf(el) {
  return (el.children || []).map((c) => (c.type === 'text' ? c.text : c.type === 'element' ? textOf(c) : '')).join('');
}

function clone(node) {
  if (node.type !== 'element' && node.type !== 'document') return { ...node };
  return { ...node, attrs: node.attrs ? node.attrs.map(([k, v]) => [k, v]) : undefined, children: node.children.map(clone) };
}

module.exports = { parse, serialize, attr, setAttr, elements, walk, findById, textOf, clone };
