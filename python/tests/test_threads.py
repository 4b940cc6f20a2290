"""Threads: each translation is whole and its own, whether the threads share a translator or not."""

import threading
from concurrent.futures import ThreadPoolExecutor

import velkor
from conftest import run_filter

# Large enough that each call lets the GIL go, and ending where no word is cut, so that each piece's
# translation is whole; each thread's text has words that the others' lack.
TEXTS = [word * 50_000 for word in (b"The girl laughed. ", b"friends MAD policeman, ", b"dizzika? ", b"caf\xc3\xa9 mad ")]


def test_four_threads_on_four_texts() -> None:
    expected = [run_filter(text) for text in TEXTS]
    with ThreadPoolExecutor(4) as pool:
        for _ in range(5):
            assert list(pool.map(velkor.translate, TEXTS)) == expected


def test_two_threads_feeding_one_translator_take_turns() -> None:
    translator = velkor.Translator()
    start = threading.Barrier(2)
    wrong = []

    def feed_many(text: bytes) -> None:
        expected = run_filter(text)
        start.wait()
        for _ in range(40):
            result = translator.feed(text)
            if result != expected:
                wrong.append(result[:80])

    threads = [threading.Thread(target=feed_many, args=(text,)) for text in TEXTS[:2]]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert wrong == []
    assert translator.finish() == b""


def test_a_kind_refused_in_one_thread_while_another_feeds() -> None:
    translator = velkor.Translator()
    translator.feed(b"")
    refused = []

    def feed_str() -> None:
        for _ in range(20):
            try:
                translator.feed("girl ")
            except TypeError:
                refused.append(True)

    expected = run_filter(TEXTS[0])
    thread = threading.Thread(target=feed_str)
    thread.start()
    for _ in range(20):
        assert translator.feed(TEXTS[0]) == expected
    thread.join()
    assert len(refused) == 20
