#!/usr/bin/env python3
"""Measures how fast velkor translates, against `tr A-Z a-z` and `cat` over the same input.

Three texts, each translated in both directions (the way back reads the text's own translation):
  prose  licence and documentation text, from /usr/share/common-licenses and /usr/share/doc;
  dense  the vocabulary's English words at random, with punctuation: nearly every word is translated;
  worst  one short vocabulary word repeated, the most translations a byte of input can cause.

Every command writes its output to a file, emptied before its clock starts. The commands take turns within
each round, so that all see the same machine load; the figure that counts is the median of the per-round
ratios of tr's time to the command's. Then the peak memory of velkor (and of velkor-filter, when it is
built) for three input sizes, which should be the same: the input is never held whole.

    bench/throughput.py [build/velkor] [--filter build/velkor-filter] [--megabytes 100] [--rounds 7]

--megabytes sizes the prose; dense and worst are a fifth of it. velkor-filter (by default the one beside
velkor, when it is built) reads the text on standard input and writes standard output; it is measured with
one worker (-j 1), with one worker under velkor's rules (-c -j 1, whose rate is also set against velkor's),
and with its automatic choice of workers.
"""

import argparse
import glob
import gzip
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
VOCABULARY = os.path.join(HERE, "..", "src", "engine", "keywords.hpp")

# Median ratio to tr that each command should reach, per text; None where no goal is set.
GOALS = {
    "velkor": {"prose": 1.5, "dense": 1.0, "worst": 0.7},
    "velkor-filter -j 1": {"prose": 1.5, "dense": 1.0, "worst": 0.7},
    "velkor-filter -c -j 1": {"prose": 1.5, "dense": 1.0, "worst": 0.7},
    "velkor-filter": {"prose": 3.5, "dense": None, "worst": None},
}


def prose_sources():
    """The texts of the prose corpus: every licence, then the documentation's plain and gzipped texts."""
    paths = sorted(p for p in glob.glob("/usr/share/common-licenses/*") if os.path.isfile(p))
    for root, _, files in sorted(os.walk("/usr/share/doc")):
        for name in sorted(files):
            if name == "copyright" or re.search(r"(README|NEWS|changelog|\.txt|\.md|\.rst)(\.gz)?$", name):
                paths.append(os.path.join(root, name))
    for path in paths:
        try:
            data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
        except (OSError, EOFError):
            continue
        if b"\0" not in data:
            yield data


def english_words():
    """The vocabulary's English words made of letters alone, as the table lists them."""
    text = open(VOCABULARY, encoding="utf-8").read()
    return [english for english, _ in re.findall(r'\{"([^"]*)", "([^"]*)"\}', text) if english.isalpha()]


def dense_text(size):
    """Random vocabulary words with spaces, punctuation and line ends, sentences capitalised."""
    rng = random.Random(20261222)
    words = english_words()
    parts, length, capital = [], 0, True
    while length < size:
        word = rng.choice(words)
        if capital:
            word = word.capitalize()
        mark = rng.choices([" ", ", ", ". ", "; ", "'s ", "-", "!\n", ".\n\n"], [60, 10, 8, 3, 5, 4, 5, 5])[0]
        capital = mark[0] in ".!"
        parts.append(word + mark)
        length += len(parts[-1])
    return "".join(parts).encode()[:size]


def fill(path, size, chunks):
    """Writes `size` bytes to `path`: the chunks in turn, from the first again when they run out."""
    chunks = [c for c in chunks if c]
    if not chunks:
        sys.exit("no texts to build the corpus from")
    with open(path, "wb") as out:
        written = 0
        while written < size:
            for chunk in chunks:
                piece = chunk[: size - written]
                out.write(piece)
                written += len(piece)
                if written == size:
                    break


def run(argv, stdin, stdout):
    """Runs a command with its standard input and output on the named files; returns its wall time."""
    with open(stdin, "rb") as src, open(stdout, "wb") as dst:
        actions = [(os.POSIX_SPAWN_DUP2, src.fileno(), 0), (os.POSIX_SPAWN_DUP2, dst.fileno(), 1)]
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed with status {os.waitstatus_to_exitcode(status)}")
    return elapsed


def peak_memory(argv, stdin):
    """The command's peak resident memory in MiB, measured by GNU time.

    Not by this script: a child started from Python counts the interpreter's own memory as its peak.
    """
    if not os.path.exists("/usr/bin/time"):
        return None
    with open(stdin, "rb") as src:
        report = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdin=src, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(report.split()[-1]) / 1024


class text:
    """One input of the benchmark and its translation, the input of the way back."""

    def __init__(self, name, path, back_path):
        self.name, self.path, self.back_path = name, path, back_path


def commands(velkor, velkor_filter, inp, out):
    """The commands of a round for one input file, each as (label, argv, stdin); the first is tr."""
    listed = [("tr A-Z a-z", ["tr", "A-Z", "a-z"], inp), ("cat", ["cat"], inp), ("velkor", [velkor, inp, out], os.devnull)]
    if velkor_filter:
        listed += [
            ("velkor-filter -j 1", [velkor_filter, "-j", "1"], inp),
            ("velkor-filter -c -j 1", [velkor_filter, "-c", "-j", "1"], inp),
            ("velkor-filter", [velkor_filter], inp),
        ]
    return listed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("velkor", nargs="?", default="build/velkor")
    parser.add_argument("--filter", help="velkor-filter; by default the one beside velkor, if it is built")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    velkor = os.path.abspath(args.velkor)
    velkor_filter = os.path.abspath(args.filter or os.path.join(os.path.dirname(velkor), "velkor-filter"))
    if not os.access(velkor_filter, os.X_OK):
        if args.filter:
            sys.exit(f"{args.filter}: not an executable")
        velkor_filter = None
    size = args.megabytes * 1000 * 1000

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.txt")
        texts = []
        for name, megabytes, make in [
            ("prose", size, lambda n: list(prose_sources())),
            ("dense", size // 5, lambda n: [dense_text(n)]),
            ("worst", size // 5, lambda n: [b"mad "]),
        ]:
            path, back = os.path.join(tmp, name), os.path.join(tmp, name + ".vk")
            fill(path, megabytes, make(megabytes))
            # The way back reads velkor's translation, cut to the same size.
            run([velkor, path, back + ".whole"], os.devnull, os.devnull)
            fill(back, megabytes, [open(back + ".whole", "rb").read()])
            os.remove(back + ".whole")
            texts.append(text(name, path, back))
        print(f"texts: prose {size / 1e6:g} MB, dense and worst {size / 5e6:g} MB each; "
              f"{os.cpu_count()} cores; {args.rounds} rounds")

        # times[(text, direction, label)] holds one wall time per round.
        times = {}
        for _ in range(args.rounds):
            for t in texts:
                for direction, inp in (("", t.path), ("-n", t.back_path)):
                    for label, argv, stdin in commands(velkor, velkor_filter, inp, out):
                        if direction and label != "tr A-Z a-z" and label != "cat":
                            argv = [argv[0], "-n", *argv[1:]]
                        open(out, "wb").close()
                        times.setdefault((t.name, direction, label), []).append(
                            run(argv, stdin, out if stdin != os.devnull else os.devnull))

        def ratios(name, direction, label):
            tr = times[(name, direction, "tr A-Z a-z")]
            return [a / b for a, b in zip(tr, times[(name, direction, label)])]

        print("\nmedian ratio to tr A-Z a-z (min-max); goal in brackets")
        print(f"{'':24}" + "".join(f"{t.name:>28}" for t in texts))
        labels = [label for label, _, _ in commands(velkor, velkor_filter, "", "")][1:]
        for label in labels:
            for direction in ("", "-n"):
                if label == "cat" and direction:
                    continue
                row = f"{label + (' ' + direction if direction else ''):24}"
                for t in texts:
                    r = ratios(t.name, direction, label)
                    goal = GOALS.get(label, {}).get(t.name)
                    cell = f"{statistics.median(r):.2f} ({min(r):.2f}-{max(r):.2f})" + (f" [{goal}]" if goal else "")
                    row += f"{cell:>28}"
                print(row)
        print("\nmedian rate, MB/s of input")
        for label in ["tr A-Z a-z", *labels]:
            print(f"{label:24}" + "".join(f"{os.path.getsize(t.path) / statistics.median(times[(t.name, '', label)]) / 1e6:>28.0f}"
                                          for t in texts))
        if velkor_filter:
            print()
            for t in texts:
                same_rules = [a / b for a, b in zip(times[(t.name, "", "velkor")], times[(t.name, "", "velkor-filter -c -j 1")])]
                print(f"velkor-filter -c -j 1 against velkor on {t.name}: median {statistics.median(same_rules):.2f} "
                      f"({min(same_rules):.2f}-{max(same_rules):.2f})")
            against_cat = [a / b for a, b in zip(times[("prose", "", "cat")], times[("prose", "", "velkor-filter")])]
            print(f"velkor-filter against cat on prose: median {statistics.median(against_cat):.2f} "
                  f"({min(against_cat):.2f}-{max(against_cat):.2f}) [0.8]")

        # Peak memory for a tenth of the prose, the prose, and ten times it.
        big = os.path.join(tmp, "big")
        small = os.path.join(tmp, "small")
        fill(small, size // 10, [open(texts[0].path, "rb").read()])
        with open(big, "wb") as f:
            prose = open(texts[0].path, "rb").read()
            for _ in range(10):
                f.write(prose)
        os.remove(out)
        sized = [(small, size // 10), (texts[0].path, size), (big, 10 * size)]
        programs = [("velkor", lambda p: ([velkor, p, out], os.devnull))]
        if velkor_filter:
            programs.append(("velkor-filter", lambda p: ([velkor_filter], p)))
        for label, argv_for in programs:
            peaks = [peak_memory(*argv_for(p)) for p, _ in sized]
            if peaks[0] is None:
                print("peak memory: not measured (needs GNU time, Debian package 'time')")
                break
            print(f"peak memory of {label}: " + ", ".join(f"{peak:.1f} MiB for {n / 1e6:g} MB"
                                                         for peak, (_, n) in zip(peaks, sized)))
        os.remove(big)


if __name__ == "__main__":
    main()
