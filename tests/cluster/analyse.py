#!/usr/bin/env python3
"""Lays the soak's answers beside its fault windows (tests/cluster/run.sh).

usage: analyse.py RECORD FAULTS SCALING
  RECORD   one line a request: sent-at (ms since the epoch), status (-1: transport failure),
           kind (e/t/r), latency in microseconds
  FAULTS   "NAME start|end MS" lines
  SCALING  "N phase P: ... = R/s, p50 A ms, p99 B ms; ..." lines, N server hosts
Prints the scaling table, each fault's cost (errors, the dip in answers, seconds until answers
were back) and exits 1 when a 5xx or a transport failure falls outside every fault window (a
window runs from the fault's start to 5 s after its end; a request counts by its whole life).
"""
import re
import sys

GRACE_MS = 5000


def main():
    record, faults_file, scaling_file = sys.argv[1:4]
    lines = []
    with open(record) as f:
        for line in f:
            at, status, kind, micros = line.split()
            lines.append((int(at), int(status), kind, int(micros)))
    lines.sort()
    faults = {}
    with open(faults_file) as f:
        for line in f:
            name, edge, ms = line.split()
            faults.setdefault(name, {})[edge] = int(ms)
    windows = [(name, w["start"], w.get("end", w["start"]) + GRACE_MS) for name, w in faults.items()]

    print("Throughput through nginx (answers 2xx a second, p99 latency), by server hosts:")
    table = {}
    with open(scaling_file) as f:
        for line in f:
            m = re.match(r"(\d) phase (\w+): .* = (\d+)/s, p50 ([\d.]+) ms, p99 ([\d.]+) ms", line)
            if m:
                table.setdefault(m.group(2), {})[int(m.group(1))] = (int(m.group(3)), float(m.group(5)))
    names = {"events": "events", "top": "top 100", "rank": "own rank"}
    print("| phase | 1 server host | 2 server hosts | 3 server hosts |")
    print("|---|---|---|---|")
    for phase in ("events", "top", "rank"):
        cells = [f"{table[phase][n][0]:,}/s, p99 {table[phase][n][1]:.1f} ms" if n in table.get(phase, {}) else "-"
                 for n in (1, 2, 3)]
        print(f"| {names[phase]} | " + " | ".join(cells) + " |")

    if not lines:
        print("FAILED: the soak recorded no requests")
        return 1
    begin = lines[0][0]
    seconds = (lines[-1][0] - begin) // 1000 + 1
    ok_per_s = [0] * seconds
    for at, status, _, _ in lines:
        if 200 <= status < 300:
            ok_per_s[(at - begin) // 1000] += 1

    def is_error(status):
        return status < 0 or status >= 500

    print("\nSoak: what each fault cost")
    print("| fault | at s | errors (5xx / transport) | answers a second before → lowest | back after |")
    print("|---|---|---|---|---|")
    for name, start, stop in windows:
        errors = [(at, s) for at, s, _, _ in lines if start <= at <= stop and is_error(s)]
        fives = sum(1 for _, s in errors if s >= 500)
        transport = len(errors) - fives
        first = (start - begin) // 1000
        last = min(seconds - 1, (stop - begin) // 1000)
        before = ok_per_s[max(0, first - 4):first] or [0]
        baseline = sum(before) / len(before)
        during = ok_per_s[first:last + 1] or [0]
        lowest = min(during)
        # Back: from the fault's start until answers are at 80 % of before and no error follows.
        back = None
        last_error = max((at for at, _ in errors), default=start)
        for sec in range(first, last + 1):
            if ok_per_s[sec] >= 0.8 * baseline and begin + sec * 1000 >= last_error:
                back = sec - first
                break
        back_text = f"{back} s" if back is not None else "not within the window"
        print(f"| {name} | {(start - begin) / 1000:.1f} | {fives} / {transport} | "
              f"{baseline:.0f} → {lowest} | {back_text} |")

    # A request in flight when a fault starts is the fault's: it counts by its whole life, from
    # being sent to its answer.
    outside = [(at, s) for at, s, _, micros in lines if is_error(s) and
               not any(at <= stop and start <= at + micros // 1000 for _, start, stop in windows)]
    total = len(lines)
    ok = sum(1 for _, s, _, _ in lines if 200 <= s < 300)
    limited = sum(1 for _, s, _, _ in lines if s == 429)
    print(f"\nSoak: {total} requests, {ok} answered 2xx, {limited} answered 429, "
          f"{sum(1 for _, s, _, _ in lines if is_error(s))} errors, {len(outside)} of them outside the fault windows")
    for at, s in outside[:10]:
        print(f"  outside: {s} at {(at - begin) / 1000:.2f} s")
    return 1 if outside else 0


if __name__ == "__main__":
    sys.exit(main())
