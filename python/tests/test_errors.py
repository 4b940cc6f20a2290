"""What a caller can get wrong is refused with Python's own exception for it, and changes nothing."""

import array

import pytest

import velkor

NOT_TEXTS = [None, 3, 2.5, ["girl"], ("girl",), array.array("b", b"girl"), object()]


@pytest.mark.parametrize("value", NOT_TEXTS, ids=lambda value: type(value).__name__)
def test_only_str_and_bytes_like_are_texts(value) -> None:
    with pytest.raises(TypeError, match=rf"translate\(\) argument must be str, bytes, bytearray or memoryview, "
                                        rf"not {type(value).__name__}"):
        velkor.translate(value)
    translator = velkor.Translator()
    with pytest.raises(TypeError, match=r"feed\(\) argument must be"):
        translator.feed(value)


@pytest.mark.parametrize("text", ["\ud800", "girl \udfff mad", "caf\xe9 \ud83d"])
def test_a_lone_surrogate_cannot_be_encoded(text: str) -> None:
    with pytest.raises(UnicodeEncodeError):
        velkor.translate(text)
    translator = velkor.Translator()
    translator.feed("the gi")
    with pytest.raises(UnicodeEncodeError):
        translator.feed(text)
    assert translator.feed("rl") == "" and translator.finish() == "dizzika"


@pytest.mark.parametrize("call", [
    lambda: velkor.translate("girl", bogus=True),
    lambda: velkor.translate("girl", True),
    lambda: velkor.translate("girl", toenglish=True),
    lambda: velkor.translate(),
    lambda: velkor.Translator(True),
    lambda: velkor.Translator(reverse=True),
    lambda: velkor.Translator().feed(),
    lambda: velkor.Translator().feed("a", "b"),
    lambda: velkor.Translator().finish("girl"),
    lambda: velkor.vocabulary(1),
], ids=["unknown keyword", "positional flag", "misspelt keyword", "no text", "positional Translator flag",
        "unknown Translator keyword", "feed of nothing", "feed of two", "finish with a text", "vocabulary(1)"])
def test_wrong_arguments(call) -> None:
    with pytest.raises(TypeError):
        call()


def test_a_released_memoryview() -> None:
    view = memoryview(b"girl")
    view.release()
    with pytest.raises(ValueError):
        velkor.translate(view)


def test_text_as_a_keyword() -> None:
    assert velkor.translate(text="girl", to_english=False) == "dizzika"
