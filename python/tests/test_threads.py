"""Threads: each translation is whole and its own, whether the threads share a translator or not."""

import threading
from concurrent.futures import ThreadPoolExecutor

import velkor
from conftest import run_filter

# Large enough that each call lets the GIL go, and ending where no word is cut, so that each piece's
# translation is whole; each thread's text has words that the others' lack.
TEXTS = [word * 50_000 for word in (b"The girl laughed. ", b"friends MAD policeman, ", b"dizzika? ", b"caf\xc3\xa9 mad ")]


def run_together(*calls) -> None:
    """Runs each call in a thread of its own, all let go at once, and waits for them all."""
    start = threading.Barrier(len(calls))

    def when_all_ready(call):
        start.wait()
        call()

    threads = [threading.Thread(target=when_all_ready, args=(call,)) for call in calls]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def test_four_threads_on_four_texts() -> None:
    expected = [run_filter(text) for text in TEXTS]
    with ThreadPoolExecutor(4) as pool:
        for _ in range(5):
            assert list(pool.map(velkor.translate, TEXTS)) == expected


def test_two_threads_feeding_one_translator_take_turns() -> None:
    translator = velkor.Translator()
    wrong = []

    def feed_many(text: bytes) -> None:
        expected = run_filter(text)
        for _ in range(40):
            result = translator.feed(text)
            if result != expected:
                wrong.append(result[:80])

    run_together(lambda: feed_many(TEXTS[0]), lambda: feed_many(TEXTS[1]))
    assert wrong == []
    assert translator.finish() == b""


def test_two_threads_starting_texts_of_both_kinds_at_once() -> None:
    # Whichever thread comes first sets the text's kind; the other, waiting on the translator, is refused.
    text = TEXTS[0]
    for _ in range(30):
        translator = velkor.Translator()
        outcomes = []

        def feed(piece) -> None:
            try:
                translator.feed(piece)
                outcomes.append("fed")
            except TypeError:
                outcomes.append("refused")

        run_together(lambda: feed(text), lambda: feed(text.decode()))
        assert sorted(outcomes) == ["fed", "refused"]
