#!/usr/bin/env python3
"""Measures velkor-filter over vocabularies of one's own (-f), against the built-in table, one thread, to /dev/null.

The goals:
  fed back    the built-in table's own listing (velkor-filter --list) through -f gives the built-in bytes, both
              ways, at 0.95 or more of the built-in rate, on prose and on dense text;
  100,000     a vocabulary of 100,000 pairs, a tenth of them phrases, at 0.5 or more of the built-in rate on
              prose, its loading included;
  one first   100,000 keys that all begin with the word "the" ("the abc", tab, "vabc") against 100,000 keys of
  word        one word each ("theabc"), each on a text of its keys and values in turn: the ratio of the times,
              and both times; a word that thousands of keys begin with is looked up about as fast as any other.
  a million   a vocabulary of a million pairs loads with a peak memory of at most 4 times its file's size plus
              16 MiB; its load time is shown (velkor-filter -f FILE --list > /dev/null, less the time to list).

The texts are throughput.py's prose and dense ones. Each ratio is the median over the rounds of the built-in
run's time divided by the -f run's, the two run in turn in each round so that they see the same machine load.

    bench/vocabulary_bench.py [build/velkor-filter] [--megabytes 50] [--rounds 7] [--dir DIR]
"""

import argparse
import os
import random
import statistics
import string
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import throughput  # noqa: E402


def run(argv, inp):
    """The wall time of `argv` reading `inp`, writing to /dev/null."""
    with open(inp, "rb") as src, open(os.devnull, "wb") as dst:
        start = time.perf_counter()
        subprocess.run(argv, stdin=src, stdout=dst, check=True)
        return time.perf_counter() - start


def same_output(a, b, inp):
    with open(inp, "rb") as src:
        first = subprocess.run(a, stdin=src, stdout=subprocess.PIPE, check=True).stdout
    with open(inp, "rb") as src:
        second = subprocess.run(b, stdin=src, stdout=subprocess.PIPE, check=True).stdout
    return first == second


def ratio(built_in, own, inp, rounds):
    """The median of built-in time / own time over the rounds."""
    ratios = []
    for _ in range(rounds):
        ratios.append(run(built_in, inp) / run(own, inp))
    return statistics.median(ratios)


def word(rng, size):
    return "".join(rng.choice(string.ascii_lowercase) for _ in range(size))


def write_vocabulary(path, pairs, phrases, seed):
    """`pairs` random pairs, one in `phrases` a phrase of two or three words; the first pairs are the prose's
    commonest English words, so that the text finds some."""
    rng = random.Random(seed)
    common = "the of and to in is that for it as with be by on not this are or".split()
    with open(path, "w", encoding="utf-8") as out:
        for n in range(pairs):
            if n < len(common):
                key = common[n]
            elif n % phrases == 0:
                key = " ".join(word(rng, rng.randint(2, 7)) for _ in range(rng.randint(2, 3)))
            else:
                key = word(rng, rng.randint(4, 12))
            out.write(f"{key}\t{word(rng, rng.randint(3, 12))}\n")


def letters_of(n):
    """The letters for a number, as a sheet's columns are named: a, ..., z, aa, ab, ..."""
    letters = ""
    n += 1
    while n > 0:
        n, last = divmod(n - 1, 26)
        letters = chr(ord("a") + last) + letters
    return letters


def write_first_word_vocabulary(path, text_path, joint, text_bytes, seed):
    """100,000 keys "the" + `joint` + letters, valued "v" + letters, and a text of `text_bytes` of them and their
    values in turn, drawn at random."""
    rng = random.Random(seed)
    keys = [letters_of(n) for n in range(100_000)]
    with open(path, "w", encoding="ascii") as out:
        out.writelines(f"the{joint}{letters}\tv{letters}\n" for letters in keys)
    with open(text_path, "w", encoding="ascii") as out:
        written = 0
        while written < text_bytes:
            letters = rng.choice(keys)
            token = f"the{joint}{letters} v{letters} "
            out.write(token)
            written += len(token)


def peak_and_time(argv):
    """Peak resident memory in MiB (GNU time) and wall time of `argv`."""
    start = time.perf_counter()
    report = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True).stderr
    return int(report.split()[-1]) / 1024, time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("filter", nargs="?", default="build/velkor-filter")
    parser.add_argument("--megabytes", type=int, default=50)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--dir")
    args = parser.parse_args()
    velkor_filter = os.path.abspath(args.filter)
    folder = args.dir or tempfile.mkdtemp(prefix="velkor-vocabulary-bench-")
    os.makedirs(folder, exist_ok=True)
    size = args.megabytes * 1_000_000

    prose = os.path.join(folder, "prose.txt")
    throughput.fill(prose, size, throughput.prose_sources())
    dense = os.path.join(folder, "dense.txt")
    dense_vk = os.path.join(folder, "dense-vk.txt")
    with open(dense, "wb") as out:
        out.write(throughput.dense_text(size // 5, 0))
    with open(dense_vk, "wb") as out:
        out.write(throughput.dense_text(size // 5, 1))
    listing = os.path.join(folder, "built-in.tsv")
    with open(listing, "wb") as out:
        subprocess.run([velkor_filter, "--list"], stdout=out, check=True)

    print(f"{'goal':<46} {'ratio':>7} {'aim':>6}")
    for label, text, way in [("fed back, prose, in", prose, []), ("fed back, dense, in", dense, []),
                             ("fed back, prose, back (-n)", prose, ["-n"]),
                             ("fed back, dense, back (-n)", dense_vk, ["-n"])]:
        built_in = [velkor_filter, "-j", "1", *way, text]
        own = [velkor_filter, "-j", "1", *way, "-f", listing, text]
        if not same_output(built_in, own, text):
            sys.exit(f"{label}: -f {listing} does not give the built-in bytes")
        print(f"{label:<46} {ratio(built_in, own, text, args.rounds):>7.3f} {'0.95':>6}")

    hundred_thousand = os.path.join(folder, "100000.tsv")
    write_vocabulary(hundred_thousand, 100_000, 10, 1)
    own = [velkor_filter, "-j", "1", "-f", hundred_thousand, prose]
    print(f"{'100,000 pairs, prose, loading included':<46} "
          f"{ratio([velkor_filter, '-j', '1', prose], own, prose, args.rounds):>7.3f} {'0.5':>6}")

    # Each vocabulary on its own text, read from standard input, the two in turn in each round.
    runs = []
    for name, joint in [("one-word", ""), ("first-word", " ")]:
        vocabulary = os.path.join(folder, f"{name}.tsv")
        text = os.path.join(folder, f"{name}.txt")
        write_first_word_vocabulary(vocabulary, text, joint, size // 25, 3)
        runs.append(([velkor_filter, "-j", "1", "-f", vocabulary], text))
    rounds = [[run(argv, text) for argv, text in runs] for _ in range(args.rounds)]
    words_time = statistics.median(one for one, _ in rounds)
    first_word_time = statistics.median(first for _, first in rounds)
    print(f"{'100,000 keys of one first word, against words':<46} "
          f"{statistics.median(one / first for one, first in rounds):>7.3f} {'-':>6}"
          f"   ({first_word_time:.3f} s against {words_time:.3f} s)")

    million = os.path.join(folder, "1000000.tsv")
    write_vocabulary(million, 1_000_000, 10, 2)
    file_size = os.path.getsize(million) / 2**20
    peak, loading = peak_and_time([velkor_filter, "-f", million, os.devnull])
    bound = 4 * file_size + 16
    print(f"a million pairs: file {file_size:.1f} MiB, peak {peak:.1f} MiB (at most {bound:.1f}), "
          f"load and translate nothing {loading:.2f} s")
    if peak > bound:
        sys.exit("the million pairs took more memory than the goal allows")


if __name__ == "__main__":
    main()
