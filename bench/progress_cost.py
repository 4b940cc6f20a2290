#!/usr/bin/env python3
"""Measures what velkor-filter --progress costs, and what it costs when it is not asked for.

On throughput.py's prose, from standard input (a regular file) to a file, with one worker (-j 1) and with the
automatic choice of workers, these take turns in every round: a reference velkor-filter (for example one built
without the meter), velkor-filter without --progress, and velkor-filter --progress with its line going into a
file. The figures are the medians (and the least and greatest) of the per-round ratios of the reference's time
to each one's: 1.00 is the same speed, below it slower.

    bench/progress_cost.py build/velkor-filter --reference OTHER/velkor-filter [--megabytes 100] [--rounds 11]
"""

import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from throughput import command, fill, prose_sources  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("filter", nargs="?", default="build/velkor-filter")
    parser.add_argument("--reference", required=True, help="the velkor-filter to compare with")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=11)
    args = parser.parse_args()
    velkor_filter, reference = os.path.abspath(args.filter), os.path.abspath(args.reference)

    with tempfile.TemporaryDirectory() as tmp:
        prose, out, err = (os.path.join(tmp, name) for name in ("prose", "out", "err"))
        fill(prose, args.megabytes * 1000 * 1000, list(prose_sources()))
        print(f"prose {args.megabytes} MB, {os.cpu_count()} cores, {args.rounds} rounds")
        saved_stderr = os.dup(2)
        for workers in (["-j", "1"], []):
            commands = {
                "reference": [reference, *workers],
                "without --progress": [velkor_filter, *workers],
                "with --progress": [velkor_filter, "--progress", *workers],
            }
            times = {label: [] for label in commands}
            for _ in range(args.rounds):
                for label, argv in commands.items():
                    # The meter's line goes into a file, as in a log; the children inherit descriptor 2.
                    with open(err, "wb") as log:
                        os.dup2(log.fileno(), 2)
                        translation = command(label, lambda inp, out, argv=argv: argv, to_stdout=True)
                        times[label].append(translation.run(prose, out, os.environ))
                        os.dup2(saved_stderr, 2)
            shown = " ".join(workers) or "automatic workers"
            print(f"\n{shown}: median time of the reference {statistics.median(times['reference']) * 1000:.0f} ms")
            for label in ("without --progress", "with --progress"):
                ratios = [a / b for a, b in zip(times["reference"], times[label])]
                print(f"  {label:20} {statistics.median(ratios):.3f} ({min(ratios):.3f}-{max(ratios):.3f})")
            print(f"  last line of --progress: {open(err).read().strip()}")


if __name__ == "__main__":
    main()
