"""Under a debug interpreter (python3-dbg), which counts every reference, the module is a debug build as well,
and each of its calls gives back every reference it takes, on errors too."""

import sys

import pytest

import velkor

pytestmark = pytest.mark.skipif(not hasattr(sys, "gettotalrefcount"),
                                reason="only a debug interpreter counts references")


def calls() -> None:
    velkor.translate("The girl's friends laughed 😀")
    velkor.translate(b"The dizzika's drubniks", to_english=True, classic=True)
    translator = velkor.Translator()
    translator.feed("The gi")
    with pytest.raises(TypeError):
        translator.feed(b"rl")
    translator.feed("rl")
    translator.finish()
    with pytest.raises(UnicodeEncodeError):
        velkor.translate("girl \ud800")
    velkor.vocabulary()


def test_calls_give_back_every_reference() -> None:
    rounds = 2000
    calls()
    before = sys.gettotalrefcount()
    for _ in range(rounds):
        calls()
    # Much less than one reference a round: a reference kept, or counted on one side only, would be thousands.
    assert abs(sys.gettotalrefcount() - before) < rounds // 4
