"""Translates the text files of a folder on a Dask cluster, one task a file, each translation beside its input.

    python3 translate_folder.py FOLDER                              a local cluster of 4 worker processes
    python3 translate_folder.py FOLDER --workers 8 --to-english
    python3 translate_folder.py FOLDER --scheduler scheduler:8786   a cluster of many machines

FOLDER/NAME.txt gives FOLDER/NAME.txt.vk (NAME.txt.en with --to-english); --pattern chooses other files. On a
cluster of many machines the folder must be at the same path on every worker, on a shared file system, and the
workers need the module velkor: the package python3-velkor under Debian's dask-worker, or a virtual
environment's `python3 -m distributed.cli.dask_worker`. A translation is written under a temporary name and
renamed when complete, so that no half-written file ever has the output's name. A file that cannot be read or
written is reported, the others are translated all the same, and the exit status is then 1.
"""

import argparse
import contextlib
import os
import sys
from pathlib import Path

from distributed import Client, LocalCluster

import velkor

PIECE_SIZE = 1 << 20  # read in pieces, so that a file of any size fits in a worker's memory
WORKER_WAIT = 60  # seconds that a cluster's scheduler may go without a worker before giving up


def translate_file(path: str, to_english: bool, classic: bool, suffix: str) -> str | None:
    """Translates the file at `path` into the file beside it; None, or what went wrong."""
    output = path + suffix
    partial = f"{output}.{os.getpid()}.partial"
    translator = velkor.Translator(to_english=to_english, classic=classic)
    try:
        with open(path, "rb") as source, open(partial, "wb") as target:
            while piece := source.read(PIECE_SIZE):
                target.write(translator.feed(piece))
            target.write(translator.finish())
        os.replace(partial, output)
    except OSError as error:
        Path(partial).unlink(missing_ok=True)
        return f"{error.filename2 or error.filename}: {error.strerror}"
    return None


def main() -> None:
    parser = argparse.ArgumentParser(description="Translate every matching file of FOLDER on a Dask cluster.")
    parser.add_argument("folder", type=Path)
    parser.add_argument("--pattern", default="*.txt", help="the files to translate (default: *.txt)")
    parser.add_argument("--workers", type=int, default=4, help="worker processes of the local cluster")
    parser.add_argument("--scheduler", help="the address of a running cluster's scheduler, instead of a local one")
    parser.add_argument("-n", "--to-english", action="store_true", help="translate from Velkor into English")
    parser.add_argument("-c", "--classic", action="store_true", help="the velkor program's rules")
    args = parser.parse_args()
    if not args.folder.is_dir():
        parser.error(f"{args.folder} is not a folder")
    if args.workers < 1:
        parser.error("--workers must be 1 or more")
    paths = sorted(str(path.resolve()) for path in args.folder.glob(args.pattern) if path.is_file())
    suffix = ".en" if args.to_english else ".vk"

    with contextlib.ExitStack() as stack:
        # The scheduler serves its dashboard whatever it is told; on a port of its own it does not warn of, or
        # take, the 8787 that another cluster on the machine may hold.
        cluster = args.scheduler or stack.enter_context(
            LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, dashboard_address=":0"))
        client = stack.enter_context(Client(cluster))
        try:
            client.wait_for_workers(1, timeout=WORKER_WAIT)
        except TimeoutError:
            sys.exit(f"{parser.prog}: the scheduler at {args.scheduler} has had no worker for {WORKER_WAIT} s")
        workers = len(client.scheduler_info()["workers"])
        futures = client.map(translate_file, paths, to_english=args.to_english, classic=args.classic, suffix=suffix)
        failed = [problem for problem in client.gather(futures) if problem is not None]
    for problem in failed:
        print(f"{parser.prog}: {problem}", file=sys.stderr)
    print(f"{len(paths) - len(failed)} files translated by {workers} worker{'s' if workers > 1 else ''} into *{suffix}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
