#!/usr/bin/env python3
"""Measures how fast velkor and velkor-filter translate a large English text, against `tr A-Z a-z` over the
same input.

All run in turn, interleaved, several times, so that all see the same machine load; the figure that counts
is the median of the per-round ratios: each one's rate against tr's, and velkor-filter's against velkor's with
the same rules. Also reports both programs' peak memory for two input sizes, which should be the same: the input is
never held whole.

    bench/throughput.py [build/velkor] [--filter build/velkor-filter] [--megabytes 100] [--rounds 7]
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time


def build_corpus(path, size):
    """Real English prose: the license texts every Debian system ships, repeated up to `size` bytes."""
    texts = [open(f, "rb").read() for f in sorted(glob.glob("/usr/share/common-licenses/*")) if os.path.isfile(f)]
    if not texts:
        sys.exit("no texts in /usr/share/common-licenses to build the corpus from")
    text = b"".join(texts)
    with open(path, "wb") as out:
        written = 0
        while written < size:
            chunk = text[: size - written]
            out.write(chunk)
            written += len(chunk)


def run(argv, stdin=None, stdout=None):
    """Runs a command; returns its wall time in seconds."""
    actions = [(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0)] if stdin else []
    if stdout:
        actions.append((os.POSIX_SPAWN_DUP2, stdout.fileno(), 1))
    else:
        actions.append((os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0))
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed with status {os.waitstatus_to_exitcode(status)}")
    return elapsed


def peak_memory(argv):
    """The command's peak resident memory in MiB, measured by GNU time.

    Not by this script: a child started from Python counts the interpreter's own memory as its peak.
    """
    if not os.path.exists("/usr/bin/time"):
        return None
    report = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(report.split()[-1]) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("velkor", nargs="?", default="build/velkor")
    parser.add_argument("--filter", help="velkor-filter; by default the one beside velkor")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    velkor = os.path.abspath(args.velkor)
    velkor_filter = os.path.abspath(args.filter or os.path.join(os.path.dirname(velkor), "velkor-filter"))

    with tempfile.TemporaryDirectory() as tmp:
        corpus = os.path.join(tmp, "corpus.txt")
        out = os.path.join(tmp, "out.txt")
        size = args.megabytes * 1000 * 1000
        build_corpus(corpus, size)
        print(f"corpus: {size / 1e6:.0f} MB of license texts; {os.cpu_count()} cores; {args.rounds} rounds")

        # Each mode: its command, and whether it reads the corpus on standard input and writes `out` on
        # standard output, as a filter does, rather than naming both.
        modes = {
            "velkor corpus out": ([velkor, corpus, out], False),
            "velkor -d corpus out": ([velkor, "-d", corpus, out], False),
            "velkor -n corpus out": ([velkor, "-n", corpus, out], False),
            "velkor-filter < corpus > out": ([velkor_filter], True),
            "velkor-filter -c < corpus > out": ([velkor_filter, "-c"], True),
        }
        # Each velkor-filter mode against the velkor mode of the same round.
        pairs = {
            "velkor-filter < corpus > out": "velkor corpus out",
            "velkor-filter -c < corpus > out": "velkor corpus out",
        }
        ratios = {mode: [] for mode in modes}
        rates = {mode: [] for mode in modes}
        pair_ratios = {mode: [] for mode in pairs}
        tr_rates = []
        for _ in range(args.rounds):
            times = {}
            for mode, (argv, piped) in modes.items():
                # Both write into an emptied file, emptied before the clock starts.
                with open(corpus, "rb") as src, open(out, "wb") as dst:
                    tr_time = run(["tr", "A-Z", "a-z"], stdin=src, stdout=dst)
                if piped:
                    with open(corpus, "rb") as src, open(out, "wb") as dst:
                        times[mode] = run(argv, stdin=src, stdout=dst)
                else:
                    open(out, "wb").close()
                    times[mode] = run(argv)
                tr_rates.append(size / tr_time / 1e6)
                rates[mode].append(size / times[mode] / 1e6)
                ratios[mode].append(tr_time / times[mode])
            for mode, against in pairs.items():
                pair_ratios[mode].append(times[against] / times[mode])

        print(f"{'tr A-Z a-z':32} {statistics.median(tr_rates):8.0f} MB/s")
        for mode in modes:
            print(f"{mode:32} {statistics.median(rates[mode]):8.0f} MB/s   "
                  f"ratio to tr: median {statistics.median(ratios[mode]):.2f} "
                  f"(min {min(ratios[mode]):.2f}, max {max(ratios[mode]):.2f})")
        for mode, against in pairs.items():
            print(f"{mode} against {against}: rate ratio median {statistics.median(pair_ratios[mode]):.2f} "
                  f"(min {min(pair_ratios[mode]):.2f}, max {max(pair_ratios[mode]):.2f})")

        small = os.path.join(tmp, "small.txt")
        build_corpus(small, size // 10)
        for name, small_argv, large_argv in (
            ("velkor", [velkor, small, out], [velkor, corpus, out]),
            ("velkor-filter", [velkor_filter, small], [velkor_filter, corpus]),
        ):
            small_peak = peak_memory(small_argv)
            large_peak = peak_memory(large_argv)
            if small_peak is None:
                print("peak memory: not measured (needs GNU time, Debian package 'time')")
                break
            print(f"{name} peak memory: {small_peak:.1f} MiB for {size / 10e6:g} MB, "
                  f"{large_peak:.1f} MiB for {size / 1e6:g} MB")

if __name__ == "__main__":
    main()
