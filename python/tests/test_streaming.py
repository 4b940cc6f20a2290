"""Translator: a text cut anywhere gives velkor-filter's translation of the whole, in pieces of its own kind."""

import pytest

import velkor
from conftest import DIRECTIONS_AND_RULES, as_bytes, run_filter

SHORT = "The GIRL's friends smirroked; mad café dizzika! naïvetéNAÏVETÉnaïvetéçà girl"


def feed_in_pieces(translator: velkor.Translator, pieces: list) -> list:
    return [translator.feed(piece) for piece in pieces] + [translator.finish()]


@DIRECTIONS_AND_RULES
def test_cut_at_every_position(to_english: bool, classic: bool) -> None:
    expected = run_filter(SHORT.encode(), to_english, classic)
    translator = velkor.Translator(to_english=to_english, classic=classic)
    for text in (SHORT, SHORT.encode()):
        for cut in range(len(text) + 1):
            outputs = feed_in_pieces(translator, [text[:cut], text[cut:]])
            assert all(type(output) is type(text) for output in outputs), cut
            assert as_bytes(text[:0].join(outputs)) == expected, f"cut at {cut}"


@DIRECTIONS_AND_RULES
def test_one_byte_at_a_time(to_english: bool, classic: bool) -> None:
    data = "GIRL, mad girls: déjà vu drubniks ".encode() * 3
    translator = velkor.Translator(to_english=to_english, classic=classic)
    pieces = [data[i:i + 1] for i in range(len(data))]
    assert b"".join(feed_in_pieces(translator, pieces)) == run_filter(data, to_english, classic)


def test_a_word_cut_by_a_piece_is_held_for_the_next() -> None:
    translator = velkor.Translator()
    assert translator.feed("The gi") == "The "
    assert translator.feed("rl said") == "dizzika "
    assert translator.finish() == "skabbited"


def test_finish_starts_a_new_text() -> None:
    translator = velkor.Translator()
    translator.feed(b"the gi")
    assert translator.finish() == b"gi"
    # The held "gi" is gone: "rl" is a new word, and the new text may be of the other kind.
    assert translator.feed("rl girl") == "rl "
    assert translator.finish() == "dizzika"


def test_finish_of_an_empty_text_is_empty_bytes() -> None:
    translator = velkor.Translator()
    assert translator.finish() == b""
    assert translator.feed("") == ""
    assert translator.finish() == ""


@pytest.mark.parametrize("first, second", [(b"girl ", "girl"), ("girl ", b"girl"), ("mad girl", bytearray(b" mad"))])
def test_pieces_of_both_kinds_in_one_text(first, second) -> None:
    translator = velkor.Translator()
    head = translator.feed(first)
    with pytest.raises(TypeError, match="finish"):
        translator.feed(second)
    # The refused piece changed nothing: the text goes on in its own kind.
    rest = translator.feed(first) + translator.finish()
    assert as_bytes(head + rest) == run_filter(as_bytes(first + first))
