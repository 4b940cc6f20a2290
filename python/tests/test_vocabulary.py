"""The vocabulary and the version are the library's, as velkor-filter and CMakeLists.txt show them."""

import re

import velkor
from conftest import SOURCE_ROOT, run_filter


def test_vocabulary_is_the_filters_list_in_order() -> None:
    listed = [tuple(line.split("\t")) for line in run_filter(b"", False, False, "-l").decode().splitlines()]
    pairs = velkor.vocabulary()
    assert len(pairs) == 563
    assert pairs == listed
    assert all(type(pair) is tuple and all(type(side) is str for side in pair) for pair in pairs)
    assert pairs[0] == ("apology", "appy polly loggy")


def test_vocabulary_is_a_new_list_each_time() -> None:
    pairs = velkor.vocabulary()
    pairs.clear()
    assert len(velkor.vocabulary()) == 563


def test_version_is_the_projects() -> None:
    project = re.search(r"project\(velkor VERSION (\S+)", (SOURCE_ROOT / "CMakeLists.txt").read_text()).group(1)
    assert velkor.__version__ == project
    assert run_filter(b"", False, False, "-V").decode().split() == ["velkor-filter", velkor.__version__]
