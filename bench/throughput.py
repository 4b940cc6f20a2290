#!/usr/bin/env python3
"""Measures how fast velkor and velkor-filter translate, as a ratio to `tr A-Z a-z` on the same text.

The texts:
  prose     licence and documentation text, from /usr/share/common-licenses and /usr/share/doc;
  dense     the vocabulary's English words at random, in mixed case, with punctuation: nearly every word is
            translated;
  go        "go " repeated: a translation every three bytes, and an output twice the input, the worst case;
  mad       "mad " repeated, beside it;
  dense-vk  the vocabulary's Velkor words at random, as dense, for the way back (-n);
and the small inputs, where start-up and the cost of each file show, measured against cat:
  2 KB files    10,000 files of 2 KB of the prose, in one command;
  1 MB file     the prose's first megabyte;
  empty file    nothing.

Every command writes to one of two sinks: a new file (the last command's output is deleted first, for every
command alike, and the clock runs from before the file is created) or /dev/null. A round measures every text
and sink with every command in turn, tr and cat among them, so that all see the same machine load, and each
round starts the turn one command later, so that no command is always first; a first round, not counted,
warms the caches. The figure that counts is the median over the rounds of tr's time divided by the
command's, and for the small inputs of the command's time divided by cat's. The output is the table of
goals, each row with its goal, then the peak memory of the programs for inputs of three sizes.

    bench/throughput.py [build/velkor] [--filter build/velkor-filter] [--megabytes 100] [--rounds 7]
                        [--dir DIR] [--env NAME=VALUE]... [--write-prose FILE]

--megabytes sizes every text, and the memory is measured for a tenth of the prose, the prose and ten times
it; the small inputs keep their sizes. --dir holds the texts and the outputs (by default a temporary
directory under /tmp): its file system is the one "a new file" is measured on. --env sets a variable for
velkor and velkor-filter, such as VELKOR_KERNEL=sse2. --write-prose writes the prose of --megabytes to FILE
and measures nothing, for another benchmark to read the same bytes.
"""

import argparse
import glob
import gzip
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
VOCABULARY = os.path.join(HERE, "..", "src", "engine", "keywords.hpp")
SINKS = ("file", "null")
SINK_TITLES = {"file": "to a new file", "null": "to /dev/null"}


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


def vocabulary_words(column):
    """The vocabulary's words of one column (0 English, 1 Velkor) made of letters alone, in table order."""
    pairs = re.findall(r'\{"([^"]*)", "([^"]*)"\}', open(VOCABULARY, encoding="utf-8").read())
    if not pairs:
        sys.exit(f"{VOCABULARY}: no vocabulary found")
    return [pair[column] for pair in pairs if pair[column].isalpha()]


def dense_text(size, column):
    """Random vocabulary words in mixed case, with spaces, punctuation and line ends."""
    rng = random.Random(20261222 + column)
    words = vocabulary_words(column)
    parts, length, sentence_start = [], 0, True
    while length < size:
        word = rng.choice(words)
        case = rng.choices(["lower", "capital", "upper"], [70, 20, 10])[0]
        if case == "upper":
            word = word.upper()
        elif case == "capital" or sentence_start:
            word = word.capitalize()
        mark = rng.choices([" ", ", ", ". ", "; ", "'s ", "-", "!\n", ".\n\n"], [60, 10, 8, 3, 5, 4, 5, 5])[0]
        sentence_start = mark[0] in ".!"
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


class command:
    """One way of translating: `argv_for(input, output)` gives the arguments. A command `to_stdout` writes
    standard output and reads standard input, unless it is not `from_stdin` (it names its inputs); any other
    names both its input and its output."""

    def __init__(self, label, argv_for, to_stdout, from_stdin=True):
        self.label, self.argv_for, self.to_stdout = label, argv_for, to_stdout
        self.from_stdin = to_stdout and from_stdin

    def run(self, inp, out, env):
        """Runs the command from `inp` to `out`, which is deleted first; returns the wall time."""
        if out != os.devnull and os.path.exists(out):
            os.remove(out)
        argv = self.argv_for(inp, out)
        start = time.perf_counter()
        with open(inp if self.from_stdin else os.devnull, "rb") as src, \
                open(out if self.to_stdout else os.devnull, "wb") as dst:
            actions = [(os.POSIX_SPAWN_DUP2, src.fileno(), 0), (os.POSIX_SPAWN_DUP2, dst.fileno(), 1)]
            pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{' '.join(argv)} failed with status {os.waitstatus_to_exitcode(status)}")
        return elapsed


def peak_memory(argv, stdin, env):
    """The command's peak resident memory in MiB, measured by GNU time.

    Not by this script: a child started from Python counts the interpreter's own memory as its peak.
    """
    if not os.path.exists("/usr/bin/time"):
        return None
    with open(stdin, "rb") as src:
        report = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdin=src, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=True, env=env).stderr
    return int(report.split()[-1]) / 1024


SMALL_FILES = 10000
SMALL_FILE_SIZE = 2000


def write_small_inputs(tmp, prose):
    """The small inputs: their names, each a list of the files one command reads."""
    folder = os.path.join(tmp, "small-files")
    os.mkdir(folder)
    with open(prose, "rb") as text:
        head = text.read(SMALL_FILES * SMALL_FILE_SIZE)
    if len(head) < SMALL_FILES * SMALL_FILE_SIZE:
        head = (head * (SMALL_FILES * SMALL_FILE_SIZE // len(head) + 1))
    files = []
    for k in range(SMALL_FILES):
        files.append(os.path.join(folder, f"{k:05}"))
        with open(files[-1], "wb") as f:
            f.write(head[k * SMALL_FILE_SIZE:(k + 1) * SMALL_FILE_SIZE])
    megabyte, empty = os.path.join(tmp, "1mb"), os.path.join(tmp, "empty")
    with open(megabyte, "wb") as f:
        f.write((head * (10 ** 6 // len(head) + 1))[:10 ** 6])
    open(empty, "wb").close()
    return {"2 KB files": files, "1 MB file": [megabyte], "empty file": [empty]}


def measure(texts, measured, rounds, out, env):
    """times[(text, sink, label)]: one wall time per counted round, after a round that warms up."""
    times = {}
    for round_number in range(rounds + 1):
        for name, path in texts.items():
            for sink in SINKS:
                listed = measured[name]
                # Each round starts one command further on, tr and cat among them.
                shift = round_number % len(listed)
                for c in listed[shift:] + listed[:shift]:
                    elapsed = c.run(path, out if sink == "file" else os.devnull, env)
                    if round_number > 0:
                        times.setdefault((name, sink, c.label), []).append(elapsed)
    if os.path.exists(out):
        os.remove(out)
    return times


def cell(ratios, goal, at_least):
    """The median of `ratios` (min-max), beside its goal: at least it, or at most it."""
    median = statistics.median(ratios)
    if goal is None:
        return f"{median:.2f} ({min(ratios):.2f}-{max(ratios):.2f})"
    met = median >= goal if at_least else median <= goal
    verdict = " ok" if met else f" MISSED by {abs(goal - median):.2f}"
    return f"{median:.2f} ({min(ratios):.2f}-{max(ratios):.2f}) [{'>=' if at_least else '<='} {goal}]{verdict}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("velkor", nargs="?", default="build/velkor")
    parser.add_argument("--filter", help="velkor-filter; by default the one beside velkor, if it is built")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--dir", help="where the texts and outputs are written")
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the programs measured")
    parser.add_argument("--write-prose", metavar="FILE", help="only write the prose to FILE")
    args = parser.parse_args()
    size = args.megabytes * 1000 * 1000
    if args.write_prose:
        fill(args.write_prose, size, list(prose_sources()))
        return
    velkor = os.path.abspath(args.velkor)
    velkor_filter = os.path.abspath(args.filter or os.path.join(os.path.dirname(velkor), "velkor-filter"))
    if not os.access(velkor_filter, os.X_OK):
        if args.filter:
            sys.exit(f"{args.filter}: not an executable")
        velkor_filter = None
    env = dict(os.environ)
    env.update(setting.split("=", 1) for setting in args.env)

    tr = command("tr A-Z a-z", lambda i, o: ["tr", "A-Z", "a-z"], True)
    cat = command("cat", lambda i, o: ["cat"], True)
    commands = [tr, cat, command("velkor IN OUT", lambda i, o: [velkor, i, o], False),
                command("velkor -n IN OUT", lambda i, o: [velkor, "-n", i, o], False)]
    if velkor_filter:
        commands += [command("velkor-filter -j 1", lambda i, o: [velkor_filter, "-j", "1"], True),
                     command("velkor-filter -n -j 1", lambda i, o: [velkor_filter, "-n", "-j", "1"], True),
                     command("velkor-filter FILE", lambda i, o: [velkor_filter, i], True)]
    by_label = {c.label: c for c in commands}
    english = ("prose", "dense", "go", "mad")
    # Which commands each text is measured with.
    measured = {name: [tr, cat] + [by_label[label] for label in ("velkor IN OUT", "velkor-filter -j 1")
                                   if label in by_label] for name in english}
    measured["dense-vk"] = [tr] + [by_label[label] for label in ("velkor -n IN OUT", "velkor-filter -n -j 1")
                                   if label in by_label]
    if "velkor-filter FILE" in by_label:
        measured["prose"].append(by_label["velkor-filter FILE"])
    # The rows of the table: command, text, goal to a new file, goal to /dev/null (None: no goal).
    rows = []
    for label in ("velkor IN OUT", "velkor-filter -j 1"):
        rows += [(label, "prose", 1.5, 1.2), (label, "dense", 1.0, 0.8), (label, "go", 0.8, 0.6),
                 (label, "mad", None, None)]
    rows += [("velkor -n IN OUT", "dense-vk", 1.0, 0.8), ("velkor-filter -n -j 1", "dense-vk", None, None),
             ("velkor-filter FILE", "prose", 3.5, 4.0), ("cat", "prose", None, None)]
    rows = [row for row in rows if row[0] in by_label]

    # The small inputs, against cat: the files are named in the arguments, each command reading them all.
    cat_files = command("cat FILES", lambda i, o: ["cat", *i], True, from_stdin=False)
    small_commands = [cat_files, command("velkor IN OUT", lambda i, o: [velkor, i[0], o], False)]
    if velkor_filter:
        small_commands.append(command("velkor-filter FILES", lambda i, o: [velkor_filter, *i], True, from_stdin=False))
    # command, input, goal for both sinks: the most times cat's time.
    small_rows = [("velkor-filter FILES", "2 KB files", 1.5), ("velkor-filter FILES", "1 MB file", 1.5),
                  ("velkor IN OUT", "1 MB file", 1.5), ("velkor-filter FILES", "empty file", None),
                  ("velkor IN OUT", "empty file", None)]
    small_rows = [row for row in small_rows if row[0] in {c.label for c in small_commands}]

    with tempfile.TemporaryDirectory(dir=args.dir) as tmp:
        out = os.path.join(tmp, "out")
        texts = {}
        for name, chunks in [
            ("prose", lambda n: list(prose_sources())),
            ("dense", lambda n: [dense_text(n, 0)]),
            ("go", lambda n: [b"go "]),
            ("mad", lambda n: [b"mad "]),
            ("dense-vk", lambda n: [dense_text(n, 1)]),
        ]:
            texts[name] = os.path.join(tmp, name)
            fill(texts[name], size, chunks(size))
        small = write_small_inputs(tmp, texts["prose"])
        print(f"texts: {size / 1e6:g} MB each; {os.cpu_count()} cores; {args.rounds} rounds after one not counted; "
              f"outputs in {tmp}" + "".join(f"; {s}" for s in args.env))

        times = measure(texts, measured, args.rounds, out, env)

        def ratios(name, sink, label):
            return [a / b for a, b in zip(times[(name, sink, "tr A-Z a-z")], times[(name, sink, label)])]

        print("\nmedian ratio of rates to tr A-Z a-z in the same round (min-max) [goal]")
        print(f"{'command':24}{'text':10}" + "".join(f"{SINK_TITLES[s]:46}" for s in SINKS))
        for label, name, *goals in rows:
            print(f"{label:24}{name:10}" + "".join(f"{cell(ratios(name, s, label), g, True):46}"
                                                   for s, g in zip(SINKS, goals)))
        print("\nmedian rate of tr A-Z a-z, MB/s of input")
        for sink in SINKS:
            print(f"{SINK_TITLES[sink]:24}" + "".join(
                f"{name} {os.path.getsize(path) / statistics.median(times[(name, sink, 'tr A-Z a-z')]) / 1e6:.0f}   "
                for name, path in texts.items()))

        small_times = measure(small, {name: small_commands for name in small}, args.rounds, out, env)
        print("\nmedian ratio of times to cat's in the same round (min-max) [goal]")
        print(f"{'command':24}{'input':12}" + "".join(f"{SINK_TITLES[s]:46}" for s in SINKS))
        for label, name, goal in small_rows:
            print(f"{label:24}{name:12}" + "".join(
                f"{cell([a / b for a, b in zip(small_times[(name, s, label)], small_times[(name, s, 'cat FILES')])], goal, False):46}"
                for s in SINKS))
        print("\nmedian time of cat, ms")
        for sink in SINKS:
            print(f"{SINK_TITLES[sink]:24}" + "".join(
                f"{name} {statistics.median(small_times[(name, sink, 'cat FILES')]) * 1000:.2f}   " for name in small))
        shutil.rmtree(os.path.dirname(small["2 KB files"][0]))

        # Peak memory for a tenth of the prose, the prose, and ten times it; for velkor-filter also on the
        # text that grows most, "sex " repeated, with the most workers it is asked for here.
        sized = [(os.path.join(tmp, "small"), size // 10), (texts["prose"], size), (os.path.join(tmp, "big"), 10 * size)]
        fill(sized[0][0], sized[0][1], [open(texts["prose"], "rb").read()])
        with open(sized[2][0], "wb") as f:
            prose = open(texts["prose"], "rb").read()
            for _ in range(10):
                f.write(prose)
        for name in [n for n in texts if n != "prose"]:
            os.remove(texts[name])
        sex = os.path.join(tmp, "sex")
        fill(sex, size, [b"sex "])
        print("\npeak resident memory, MiB")
        if not os.path.exists("/usr/bin/time"):
            print("not measured (needs GNU time, Debian package 'time')")
            return
        memory_rows = [("velkor IN OUT", lambda p: ([velkor, p, out], os.devnull), sized, 8)]
        if velkor_filter:
            memory_rows += [("velkor-filter -j 1", lambda p: ([velkor_filter, "-j", "1"], p), sized, 32),
                            ("velkor-filter FILE", lambda p: ([velkor_filter, p], os.devnull), sized, 32),
                            ("velkor-filter -j 15 FILE", lambda p: ([velkor_filter, "-j", "15", p], os.devnull),
                             [(texts["prose"], size), (sex, size)], 32)]
        for label, argv_for, inputs, most in memory_rows:
            peaks = []
            for path, _ in inputs:
                peaks.append(peak_memory(*argv_for(path), env))
                if os.path.exists(out):
                    os.remove(out)
            figures = ", ".join(f"{peak:.1f} for {os.path.basename(path)} {n / 1e6:g} MB"
                                for peak, (path, n) in zip(peaks, inputs))
            # velkor's memory must also be flat: within half a MiB over the inputs of 10 MB or more, which fill
            # every buffer.
            flat_too = label.startswith("velkor IN")
            verdict = f" [<= {most}" + (", flat from 10 MB]" if flat_too else "]")
            large = [peak for peak, (_, n) in zip(peaks, inputs) if n >= 10 * 1000 * 1000]
            flat = not flat_too or not large or max(large) - min(large) <= 0.5
            verdict += " ok" if max(peaks) <= most and flat else " MISSED"
            print(f"{label:26}{figures}{verdict}")
        for path, _ in sized[::2]:
            os.remove(path)


if __name__ == "__main__":
    main()
