#!/usr/bin/env python3
"""Gives every fully transparent pixel of a PNG the colour of its visible neighbours.

A renderer that scales or filters a picture mixes each pixel with its neighbours, colour and
alpha alike, so a transparent pixel stored as black darkens the edge next to it (grey fringes and
dotted corners on white rounded shapes). Here the visible pixels' colours flow outward ring by
ring: each transparent pixel takes the alpha-weighted mean of its coloured 8-neighbours (the
first ring from the visible pixels themselves, later rings from the ring before). Alpha is left
as it is. A picture with no visible pixel is left alone.

Reads and writes 8-bit RGBA PNGs without interlacing (what `convert ... PNG32:` writes); the
output holds only IHDR, IDAT and IEND, so the same input gives the same bytes.

    bleed.py FILE.png...     (each file is rewritten in place)
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(f'{path}: not 8-bit RGBA without interlacing')
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    # Each row filtered by Paeth against the one above: a good, fixed choice for these pictures.
    out, prev = bytearray(), bytearray(width * 4)
    for line in rows:
        out.append(4)
        for i in range(len(line)):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            out.append((line[i] - (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255)
        prev = line
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(out), 9)) \
        + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def bleed(width, height, rows):
    # weight: the alpha of a visible pixel, 1 for a pixel coloured by an earlier ring, 0 for none.
    weight = [[rows[y][x * 4 + 3] for x in range(width)] for y in range(height)]
    def neighbours(x, y):
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if (dx or dy) and 0 <= nx < width and 0 <= ny < height:
                    yield nx, ny

    # The first ring: transparent pixels beside a visible one; each later ring: the still
    # uncoloured neighbours of the ring before.
    frontier = sorted({(x, y) for y in range(height) for x in range(width) if weight[y][x] == 0
                       and any(weight[ny][nx] for nx, ny in neighbours(x, y))}, key=lambda p: (p[1], p[0]))
    while frontier:
        found = []
        for x, y in frontier:
            r = g = b = w = 0
            for nx, ny in neighbours(x, y):
                k = weight[ny][nx]
                if k:
                    line = rows[ny]
                    r += line[nx * 4] * k
                    g += line[nx * 4 + 1] * k
                    b += line[nx * 4 + 2] * k
                    w += k
            found.append((x, y, (r + w // 2) // w, (g + w // 2) // w, (b + w // 2) // w))
        for x, y, r, g, b in found:
            rows[y][x * 4:x * 4 + 3] = bytes((r, g, b))
            weight[y][x] = 1
        ring = {(nx, ny) for x, y, *_ in found for nx, ny in neighbours(x, y) if weight[ny][nx] == 0}
        frontier = sorted(ring, key=lambda p: (p[1], p[0]))


def main(paths):
    for path in paths:
        width, height, rows = read_png(path)
        bleed(width, height, rows)
        write_png(path, width, height, rows)


if __name__ == '__main__':
    main(sys.argv[1:])
