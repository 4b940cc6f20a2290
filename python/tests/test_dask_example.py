"""examples/python/translate_folder.py on local Dask clusters of worker processes, four of them for a few
hundred files, each output against velkor-filter."""

import random
import subprocess
import sys

import pytest

import velkor
from conftest import SOURCE_ROOT, run_filter

EXAMPLE = SOURCE_ROOT / "examples" / "python" / "translate_folder.py"


def write_corpus(folder, count: int) -> list:
    words = [english.encode() for english, _ in velkor.vocabulary()] + [b"NASA", "café".encode(), b"xyzzy"]
    cases = [bytes, bytes.title, bytes.upper]
    separators = [b" ", b", ", b".\n", b"'s ", b"-"]
    rng = random.Random(20)
    paths = []
    for number in range(count):
        # Mostly small files, some empty, and now and then one of more than a read's megabyte.
        length = rng.choice([0, 1, 10, 300, 1_000, 200_000 if number % 60 == 0 else 2_000])
        text = b"".join(rng.choice(cases)(rng.choice(words)) + rng.choice(separators) for _ in range(length))
        path = folder / f"text{number:03}.txt"
        path.write_bytes(text)
        paths.append(path)
    (folder / "notes.md").write_bytes(b"girl")  # not a *.txt: left alone
    return paths


def run_example(folder, workers: int, *options: str, status: int = 0) -> subprocess.CompletedProcess:
    command = [sys.executable, str(EXAMPLE), str(folder), "--workers", str(workers), *options]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)
    assert result.returncode == status, result.stderr
    return result


def test_a_folder_on_four_worker_processes(tmp_path) -> None:
    paths = write_corpus(tmp_path, 300)
    assert run_example(tmp_path, 4).stdout == "300 files translated by 4 workers into *.vk\n"
    for path in paths:
        assert path.with_name(path.name + ".vk").read_bytes() == run_filter(path.read_bytes()), path.name
    assert sorted(item.name for item in tmp_path.iterdir() if not item.name.startswith("text")) == ["notes.md"]
    assert len(list(tmp_path.iterdir())) == 2 * len(paths) + 1


def test_back_to_english_under_the_classic_rules(tmp_path) -> None:
    paths = write_corpus(tmp_path, 40)
    assert run_example(tmp_path, 2, "--to-english", "--classic").stdout.endswith("by 2 workers into *.en\n")
    for path in paths:
        assert path.with_name(path.name + ".en").read_bytes() == run_filter(path.read_bytes(), True, True)


def test_a_file_that_cannot_be_written_is_reported_and_the_others_translated(tmp_path) -> None:
    paths = write_corpus(tmp_path, 6)
    (tmp_path / "text002.txt.vk").mkdir()  # the output's name is taken by a folder
    result = run_example(tmp_path, 2, status=1)
    assert result.stdout == "5 files translated by 2 workers into *.vk\n"
    assert result.stderr == f"translate_folder.py: {tmp_path / 'text002.txt.vk'}: Is a directory\n"
    for path in paths:
        if path.name != "text002.txt":
            assert path.with_name(path.name + ".vk").read_bytes() == run_filter(path.read_bytes())
    assert not list(tmp_path.glob("*.partial")), "a half-written file was left"


# Debian's distributed starts its event loop in a way that its tornado deprecates.
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_a_running_cluster_by_its_schedulers_address(tmp_path) -> None:
    # As on many machines: the example only connects, to a cluster that outlives it.
    from distributed import LocalCluster

    paths = write_corpus(tmp_path, 20)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster:
        result = run_example(tmp_path, 1, "--scheduler", cluster.scheduler_address)
        assert len(cluster.scheduler_info["workers"]) == 2
    assert result.stdout == "20 files translated by 2 workers into *.vk\n"
    for path in paths:
        assert path.with_name(path.name + ".vk").read_bytes() == run_filter(path.read_bytes())
