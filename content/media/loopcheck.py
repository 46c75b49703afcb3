#!/usr/bin/python3
"""Checks that a music loop joins without a click.

Usage: loopcheck.py FILE.raw   (signed 16-bit little-endian stereo, as `sox X.ogg -t s16 -` gives)

Playing the loop again jumps from its last frame to its first. That jump is inaudible when it
is no larger than the sample-to-sample steps the music takes anyway; a click is a jump well
beyond them. Compares the join against the largest step found inside the loop's first and last
second and exits non-zero, with the figures, when the join is larger.
"""

import sys
from array import array

RATE = 44100


def main():
    data = array("h")
    with open(sys.argv[1], "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    left, right = data[0::2], data[1::2]
    worst_join = worst_inner = 0
    for ch in (left, right):
        worst_join = max(worst_join, abs(ch[0] - ch[-1]))
        edges = list(ch[:RATE]) + [None] + list(ch[-RATE:])
        for a, b in zip(edges, edges[1:]):
            if a is not None and b is not None:
                worst_inner = max(worst_inner, abs(b - a))
    print(f"{sys.argv[1]}: join step {worst_join}, largest step near the ends {worst_inner}")
    if worst_join > worst_inner:
        sys.exit(f"{sys.argv[1]}: the loop clicks where it joins")


if __name__ == "__main__":
    main()
