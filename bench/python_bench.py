#!/usr/bin/env python3
"""Measures the Python module velkor against what a Python user has without it, side by side in one process.

Three ratios, each the median of per-round ratios (the two runs take turns within a round):
  bytes    velkor.translate on the prose as bytes, against bytes.translate with a 256-byte table (the
           A-Z to a-z table of tr, Python's own byte filter), rate to rate; goal 0.8;
  str      velkor.translate on a twentieth of the prose as a str, against re.sub over the vocabulary with a
           function that keeps the word's case, the pattern a Python user writes; goal 100;
  threads  four threads translating four texts of a quarter of the prose each, against one thread translating
           one of them, rate to rate; goal 1.5 (the GIL is let go while a large text is translated).

The prose is bench/throughput.py's: licence and documentation texts from /usr/share/common-licenses and
/usr/share/doc.

    bench/python_bench.py [--megabytes 100] [--rounds 5]      (with the module velkor importable)
"""

import argparse
import os
import re
import statistics
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import velkor
from throughput import fill, prose_sources

GOALS = {"bytes": 0.8, "str": 100.0, "threads": 1.5}


def prose(size: int) -> bytes:
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prose")
        fill(path, size, list(prose_sources()))
        with open(path, "rb") as text:
            return text.read()


def regex_translator():
    """English into Velkor with re.sub: one alternation of the vocabulary's words, longest first, the first
    pair of a word winning, and the case of the word kept in its replacement."""
    table = {}
    for english, slang in velkor.vocabulary():
        table.setdefault(english.lower(), slang)
    pattern = re.compile(r"\b(?:" + "|".join(map(re.escape, sorted(table, key=len, reverse=True))) + r")\b",
                         re.IGNORECASE)

    def replace(match):
        word = match.group(0)
        slang = table[word.lower()]
        if len(word) > 1 and word.isupper():
            return slang.upper()
        return slang[0].upper() + slang[1:] if word[0].isupper() else slang

    return lambda text: pattern.sub(replace, text)


def seconds(call, *args):
    start = time.perf_counter()
    call(*args)
    return time.perf_counter() - start


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    size = args.megabytes * 1000 * 1000

    data = prose(size)
    table = bytes.maketrans(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", b"abcdefghijklmnopqrstuvwxyz")
    text = data[: size // 20].decode("utf-8", "replace")
    regex = regex_translator()
    quarters = [data[i * (size // 4):(i + 1) * (size // 4)] for i in range(4)]
    print(f"velkor {velkor.__version__}; prose {size / 1e6:g} MB, the str {len(text.encode()) / 1e6:g} MB; "
          f"{os.cpu_count()} cores; {args.rounds} rounds")

    ratios = {name: [] for name in GOALS}
    with ThreadPoolExecutor(4) as pool:
        for _ in range(args.rounds):
            ratios["bytes"].append(seconds(data.translate, table) / seconds(velkor.translate, data))
            ratios["str"].append(seconds(regex, text) / seconds(velkor.translate, text))
            one = seconds(velkor.translate, quarters[0])
            four = seconds(lambda: list(pool.map(velkor.translate, quarters)))
            ratios["threads"].append(4 * one / four)

    print("\nmedian ratio (min-max) [goal]")
    labels = {"bytes": "translate(bytes) / bytes.translate", "str": "translate(str) / re.sub",
              "threads": "4 threads / 1 thread"}
    for name, values in ratios.items():
        print(f"{labels[name]:36} {statistics.median(values):8.2f} ({min(values):.2f}-{max(values):.2f}) "
              f"[{GOALS[name]:g}]")


if __name__ == "__main__":
    sys.exit(main())
