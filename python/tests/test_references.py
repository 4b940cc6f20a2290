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
    mine = velkor.Vocabulary("hello\tahoy\ngood night\tfair winds\n")
    pairs = velkor.Vocabulary.from_pairs([(b"hello", bytearray(b"ahoy")), [memoryview(b"bye"), b""]])
    list(mine) + list(pairs) + [mine[-1], pairs[0], repr(mine)]
    velkor.translate("HELLO, good night", vocabulary=mine)
    for bad, error in [(lambda: velkor.Vocabulary("hello ahoy"), velkor.VocabularyError),
                       (lambda: velkor.Vocabulary.from_pairs([("a", "b"), ("", "c")]), velkor.VocabularyError),
                       (lambda: velkor.Vocabulary.from_pairs([("a", "b"), (b"c", b"d")]), TypeError),
                       (lambda: velkor.Vocabulary.from_pairs([("a", 3)]), TypeError),
                       (lambda: velkor.Vocabulary.from_pairs(["ab"]), TypeError),
                       (lambda: mine[2], IndexError),
                       (lambda: velkor.translate("hello", classic=True, vocabulary=mine), ValueError),
                       (lambda: velkor.Translator(vocabulary="hello\tahoy"), TypeError)]:
        with pytest.raises(error):
            bad()
    # Fed in pieces: the whole text's room would be 60,000 times its size.
    velkor.translate(b"x " * 2 + b"zz " * 30_000, vocabulary=velkor.Vocabulary("x\t" + "Y" * 60_000))


def test_calls_give_back_every_reference() -> None:
    rounds = 2000
    calls()
    before = sys.gettotalrefcount()
    for _ in range(rounds):
        calls()
    # Much less than one reference a round: a reference kept, or counted on one side only, would be thousands.
    assert abs(sys.gettotalrefcount() - before) < rounds // 4
