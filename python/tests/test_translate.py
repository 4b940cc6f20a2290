"""translate() against velkor-filter, which is the reference for every text in every direction and rule set."""

import pytest

import velkor
from conftest import DIRECTIONS_AND_RULES, run_filter

TEXTS = {
    "empty": b"",
    "sentence": b"The girl's friends laughed at the policeman.\n",
    "capitals": b"GIRL Girl girl gIRL G MAD Mad mAd, DIZZIKA Dizzika dizzika dIZZIKA\n",
    "accents in utf-8": "café girl naïve friends manœuvre déjà vu the Girlé\n".encode(),
    "accents in latin-1": "café girl naïve friends".encode("latin-1"),
    "velkor words": b"The dizzika's drubniks smirroked at the mirrovik. appy polly loggy\n",
    "punctuation and digits": b"girl1 2girl girl_girl girl-friend (girl) 'girl' \"mad\"\tgirl\r\nend",
    "no line end": b"mad mad mad",
    "every byte value": bytes(range(256)) * 3,
    "code points": ("".join(map(chr, range(1, 0x800))) + " girl\U0001F600girl 日本語 girl\u2028mad").encode(),
    "nul bytes": b"girl\0mad\0\0friends",
    "long unknown word": b"girl " + b"x" * 10_000 + b" girl",
    "large": b"The girl said mad things to her friends, GIRL! " * 20_000,
}


@DIRECTIONS_AND_RULES
@pytest.mark.parametrize("text", TEXTS.values(), ids=TEXTS.keys())
def test_bytes_like_give_the_filters_bytes(text: bytes, to_english: bool, classic: bool) -> None:
    expected = run_filter(text, to_english, classic)
    for given in (text, bytearray(text), memoryview(text)):
        result = velkor.translate(given, to_english=to_english, classic=classic)
        assert type(result) is bytes
        assert result == expected


def is_utf8(data: bytes) -> bool:
    try:
        data.decode()
    except UnicodeDecodeError:
        return False
    return True


@DIRECTIONS_AND_RULES
@pytest.mark.parametrize("name", [name for name, text in TEXTS.items() if is_utf8(text)])
def test_str_is_translated_as_utf8(name: str, to_english: bool, classic: bool) -> None:
    text = TEXTS[name].decode()
    result = velkor.translate(text, to_english=to_english, classic=classic)
    assert type(result) is str
    assert result.encode() == run_filter(text.encode(), to_english, classic)


def test_known_translations() -> None:
    # The README's pipeline example, so that a filter and module wrong in the same way still fail here.
    assert velkor.translate("The GIRL said café") == "The DIZZIKA skabbited café"
    assert velkor.translate("The DIZZIKA skabbited café", to_english=True) == "The GIRL said café"
    assert velkor.translate(b"NASA girl") == b"NASA dizzika"
    assert velkor.translate(b"NASA girl", classic=True) == b"Nasa dizzika"


def test_memoryview_of_a_slice_and_of_other_items() -> None:
    data = b"--The girl laughed--"
    assert velkor.translate(memoryview(data)[2:-2]) == run_filter(data[2:-2])
    words = memoryview(bytearray(b"girl mad")).cast("B", (2, 4))
    assert velkor.translate(words) == run_filter(b"girl mad")

