"""What the tests share: the built velkor-filter, whose output is the expected translation of every text."""

import os
import subprocess
from pathlib import Path

import pytest

SOURCE_ROOT = Path(__file__).resolve().parents[2]


def filter_program() -> Path:
    program = Path(os.environ.get("VELKOR_FILTER", SOURCE_ROOT / "build" / "velkor-filter"))
    if not os.access(program, os.X_OK):
        pytest.fail(f"no velkor-filter at {program}: build it, or name it in VELKOR_FILTER", pytrace=False)
    return program


def filter_options(to_english: bool, classic: bool) -> list[str]:
    return (["-n"] if to_english else []) + (["-c"] if classic else [])


def run_filter(data: bytes, to_english: bool = False, classic: bool = False, *arguments: str) -> bytes:
    """velkor-filter's output for `data` on standard input, with -n and -c as asked."""
    command = [str(filter_program()), *filter_options(to_english, classic), *arguments]
    return subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout


def as_bytes(text: str | bytes) -> bytes:
    """A text's bytes, a str's in UTF-8."""
    return text.encode() if isinstance(text, str) else bytes(text)


# Every combination of the two flags, named as velkor-filter's options.
DIRECTIONS_AND_RULES = pytest.mark.parametrize(
    "to_english, classic", [(False, False), (True, False), (False, True), (True, True)],
    ids=["to-velkor", "to-english", "to-velkor-classic", "to-english-classic"])
