#!/usr/bin/env python3
"""How velkor-filter's threads scale: rates as ratios to `tr A-Z a-z`, and peak memory, for several -j.

Every command of a round reads the same file and writes either a new file (the previous output is deleted
first, for every command alike) or /dev/null; the commands take turns within each round, so that all see the
same machine load, and the figure is the median over the rounds of tr's time divided by the command's. Two
builds can be set side by side (--before), so that a change is measured against what it replaces in the
same rounds. Then each command's peak resident memory, as /usr/bin/time -v reports it.

    bench/jobs_bench.py build/velkor-filter [--before OTHER/velkor-filter] [--megabytes 200] [--rounds 7]

Texts: prose (the system's licence texts, repeated) and "sex " repeated, whose translation is three times as
long as the text.
"""

import argparse
import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

JOBS = [["-j", "1"], ["-j", "4"], ["-j", "8"], ["-j", "15"], []]


def prose(size):
    data = b"".join(open(p, "rb").read() for p in sorted(glob.glob("/usr/share/common-licenses/*"))
                    if os.path.isfile(p))
    return (data * (size // len(data) + 1))[:size]


def texts(size):
    return {"prose": prose(size), "sex": (b"sex " * (size // 4 + 1))[:size]}


def timed(argv, stdin_path, out_path):
    if out_path != os.devnull and os.path.exists(out_path):
        os.remove(out_path)
    with open(stdin_path, "rb") as stdin, open(out_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(argv, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def peak_rss_kib(argv, stdin_path):
    with open(stdin_path, "rb") as stdin:
        report = subprocess.run(["/usr/bin/time", "-v"] + argv, stdin=stdin, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, check=True, text=True).stderr
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("filter")
    parser.add_argument("--before", help="another velkor-filter to measure beside it")
    parser.add_argument("--megabytes", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()

    builds = [("", os.path.abspath(args.filter))]
    if args.before:
        builds.insert(0, ("before ", os.path.abspath(args.before)))
    with tempfile.TemporaryDirectory() as work:
        for text_name, data in texts(args.megabytes << 20).items():
            path = os.path.join(work, text_name)
            with open(path, "wb") as f:
                f.write(data)
            commands = [("tr", ["tr", "A-Z", "a-z"])]
            for label, binary in builds:
                for jobs in JOBS:
                    name = label + "velkor-filter " + (" ".join(jobs) if jobs else "(automatic)")
                    commands.append((name, [binary] + jobs + [path]))
            for sink in ("file", "/dev/null"):
                out = os.path.join(work, "out") if sink == "file" else os.devnull
                ratios = {name: [] for name, _ in commands[1:]}
                for _ in range(args.rounds):
                    tr_time = timed(commands[0][1], path, out)
                    for name, argv in commands[1:]:
                        ratios[name].append(tr_time / timed(argv, path, out))
                print(f"{text_name}, {args.megabytes} MB, to {sink}: median ratio to tr over {args.rounds} rounds")
                for name, values in ratios.items():
                    print(f"  {name:40} {statistics.median(values):6.2f}")
            print(f"{text_name}: peak RSS")
            for label, binary in builds:
                for jobs in JOBS + [["-j", "64"]]:
                    name = label + "velkor-filter " + (" ".join(jobs) if jobs else "(automatic)")
                    print(f"  {name:40} {peak_rss_kib([binary] + jobs + [path], path) / 1024:6.1f} MiB")
            sys.stdout.flush()
            os.remove(path)


if __name__ == "__main__":
    main()
