#!/usr/bin/python3
"""Runs the Windows build's velkor.exe and velkor-filter.exe under wine and the POSIX build's programs on the
same inputs, each case in a folder of its own, and compares what they write: standard output, standard error,
the exit status and the files a case names, byte for byte. Prints each case that differs and exits with 1 when
any does.

Usage: compare_runs.py POSIX_BUILD_DIR WINDOWS_BUILD_DIR
"""

import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys
import tempfile

# English with words of the vocabulary in every case, line ends of both kinds, a Ctrl-Z and bytes above 0x7F,
# which a text mode would change or stop at.
ENGLISH = (
    b"The girl and her friend had money.\r\n"
    b"GIRL Girl girl: the police came to the house.\n"
    b"A \x1a in the middle, caf\xc3\xa9 and na\xefve, then more text\r\n"
    b"\x00eyes\tand head\n"
)
VELKOR = b"The dizzika and her droog had deng.\r\nDIZZIKA Dizzika dizzika\n"

WORDS = [b"girl", b"boy", b"friend", b"good", b"the", b"and", b"money", b"house", b"police", b"eyes", b"Head", b"x"]


def big_text(size):
    """A text of `size` bytes of words and separators, the same every time."""
    draw = random.Random(20261225)
    parts = []
    length = 0
    while length < size:
        part = draw.choice(WORDS) + draw.choice([b" ", b" ", b"\n", b"\r\n", b", "])
        parts.append(part)
        length += len(part)
    return b"".join(parts)[:size]


# What every case's folder holds before the run.
FILES = {
    "in.txt": ENGLISH,
    "velkor.txt": VELKOR,
    "caf\u00e9.txt": ENGLISH,
}
BIG = {"big.txt": big_text(10 << 20)}

# Each case: a name, the program, its arguments, its standard input (bytes from a pipe, or the name of a
# file of its folder), the files to compare afterwards, and files beyond FILES that its folder holds.
CASES = [
    ("file to file", "velkor", ["in.txt", "out.txt"], b"", ["out.txt"], {}),
    ("file to file, into English", "velkor", ["-n", "velkor.txt", "out.txt"], b"", ["out.txt"], {}),
    ("-d: to the file and the screen", "velkor", ["-d", "in.txt", "out.txt"], b"", ["out.txt"], {}),
    ("no output file: the screen", "velkor", ["in.txt"], b"", [], {}),
    ("-i", "velkor", ["-i"], b"", [], {}),
    ("-h", "velkor", ["-h"], b"", [], {}),
    ("no arguments", "velkor", [], b"", [], {}),
    ("the listing, keys from a pipe", "velkor", ["-l"], b"k" * 40, [], {}),
    ("the listing, the pipe ends early", "velkor", ["-l"], b"kk", [], {}),
    ("-a, a key from a pipe", "velkor", ["-a", "in.txt", "out.txt"], b"k", ["out.txt"], {}),
    ("a bad option", "velkor", ["-q", "in.txt", "out.txt"], b"", ["out.txt"], {}),
    ("a missing input", "velkor", ["missing.txt", "out.txt"], b"", [], {}),
    ("a folder as input", "velkor", [".", "out.txt"], b"", [], {}),
    ("output equal to input", "velkor", ["in.txt", "in.txt"], b"", ["in.txt"], {}),
    ("a non-ASCII file name", "velkor", ["caf\u00e9.txt", "caf\u00e9.vk"], b"", ["caf\u00e9.vk"], {}),
    ("a missing non-ASCII name", "velkor", ["na\u00efve.txt", "out.txt"], b"", [], {}),
    ("filter: files", "velkor-filter", ["in.txt", "velkor.txt", "in.txt"], b"", [], {}),
    ("filter: a missing file among others", "velkor-filter", ["in.txt", "missing.txt", "in.txt"], b"", [], {}),
    ("filter: a non-ASCII file name", "velkor-filter", ["caf\u00e9.txt"], b"", [], {}),
    ("filter: a missing non-ASCII name", "velkor-filter", ["na\u00efve.txt"], b"", [], {}),
    ("filter: standard input from a pipe", "velkor-filter", [], ENGLISH * 1000, [], {}),
    ("filter: - among files", "velkor-filter", ["in.txt", "-", "in.txt"], ENGLISH, [], {}),
    ("filter: standard input from a file, -j 4", "velkor-filter", ["-j", "4"], "big.txt", [], BIG),
    ("filter: -j 4 on 10 MB", "velkor-filter", ["-j", "4", "big.txt"], b"", [], BIG),
    ("filter: -n", "velkor-filter", ["-n", "velkor.txt"], b"", [], {}),
    ("filter: -c", "velkor-filter", ["-c", "in.txt"], b"", [], {}),
    ("filter: -c -n from a pipe", "velkor-filter", ["-cn"], VELKOR, [], {}),
    ("filter: --list", "velkor-filter", ["--list"], b"", [], {}),
    ("filter: -h", "velkor-filter", ["-h"], b"", [], {}),
    ("filter: an unknown option", "velkor-filter", ["-x", "in.txt"], b"", [], {}),
    ("filter: an unknown long option", "velkor-filter", ["--bogus"], b"", [], {}),
    ("filter: the start of two long options", "velkor-filter", ["--v"], b"", [], {}),
    ("filter: an own vocabulary", "velkor-filter", ["-f", "words.txt", "in.txt"], b"", [], {"words.txt": b"girl\tlass\nfriend\tpal\n"}),
    ("filter: a missing vocabulary", "velkor-filter", ["-f", "missing.txt", "in.txt"], b"", [], {}),
    ("filter: an argument too many", "velkor-filter", ["--list=3"], b"", [], {}),
    ("filter: an argument missing", "velkor-filter", ["in.txt", "--jobs"], b"", [], {}),
    ("filter: a bad count of jobs", "velkor-filter", ["-j", "0", "in.txt"], b"", [], {}),
]


def run_case(case, program, folder):
    """Runs one case with `program` (a command line's first words) in `folder`; returns what it wrote."""
    name, _, args, stdin, compared, extra = case
    for file, data in {**FILES, **extra}.items():
        (folder / file).write_bytes(data)
    if isinstance(stdin, str):
        with open(folder / stdin, "rb") as source:
            done = subprocess.run(program + args, stdin=source, capture_output=True, cwd=folder, check=False)
    else:
        done = subprocess.run(program + args, input=stdin, capture_output=True, cwd=folder, check=False)
    files = {file: (folder / file).read_bytes() if (folder / file).exists() else None for file in compared}
    return {"standard output": done.stdout, "standard error": done.stderr, "exit status": done.returncode, **files}


def first_difference(a, b):
    if not isinstance(a, bytes) or not isinstance(b, bytes):
        return f"{a!r} against {b!r}"
    at = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
    return f"{len(a)} bytes against {len(b)}, first difference at {at}: {a[at:at + 40]!r} against {b[at:at + 40]!r}"


def compare(case, posix_dir, windows_dir, scratch):
    name, program = case[0], case[1]
    folder = pathlib.Path(tempfile.mkdtemp(dir=scratch))
    (folder / "posix").mkdir()
    (folder / "windows").mkdir()
    posix = run_case(case, [str(posix_dir / program)], folder / "posix")
    windows = run_case(case, ["wine", str(windows_dir / f"{program}.exe")], folder / "windows")
    differences = [f"  {what}: {first_difference(posix[what], windows[what])}"
                   for what in posix if posix[what] != windows[what]]
    # A case whose programs write nothing at all would compare nothing.
    if not any(posix[what] for what in posix if what != "exit status"):
        differences.append("  the POSIX build wrote nothing to compare")
    return name, differences


def main():
    posix_dir, windows_dir = (pathlib.Path(d).resolve() for d in sys.argv[1:3])
    # Wine's own messages would be taken for the programs'.
    os.environ["WINEDEBUG"] = "-all"
    # Names pass between this script and wine in UTF-8, as the tests write them.
    os.environ["LC_ALL"] = "C.UTF-8"
    # The first run under a new wine prefix makes it, and says so on standard error.
    subprocess.run(["wine", str(windows_dir / "velkor.exe"), "-i"], capture_output=True, check=True)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="velkor-windows-runs-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
            outcomes = pool.map(lambda case: compare(case, posix_dir, windows_dir, scratch), CASES)
            for name, differences in outcomes:
                print(("differs: " if differences else "same:    ") + name)
                for line in differences:
                    print(line)
                failed += bool(differences)
    print(f"{len(CASES) - failed} of {len(CASES)} runs give the same bytes and status under wine as on POSIX")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
