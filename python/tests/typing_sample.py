"""Checked by mypy --strict against the installed stub (test_documents.py); the ignored lines must be errors."""

import velkor

text: str = velkor.translate("girl", to_english=True, classic=False)
data: bytes = velkor.translate(memoryview(b"girl")) + velkor.translate(bytearray(b"mad"))
pairs: list[tuple[str, str]] = velkor.vocabulary()
version: str = velkor.__version__

translator = velkor.Translator(to_english=True)
piece: str = translator.feed("dizz")
rest: bytes = translator.feed(b"ika") + translator.finish()

mine = velkor.Vocabulary("hello\tahoy\n")
mine_bytes = velkor.Vocabulary(memoryview(b"hello\tahoy\n"))
from_items: velkor.Vocabulary[str] = velkor.Vocabulary.from_pairs({"hello": "ahoy"}.items())
from_bytes: velkor.Vocabulary[bytes] = velkor.Vocabulary.from_pairs([(b"hello", bytearray(b"ahoy"))])
own_text: str = velkor.translate("hello", vocabulary=mine_bytes)
own_translator = velkor.Translator(to_english=True, vocabulary=mine)
first: tuple[str, str] = mine[0]
count: int = len(mine) + len(from_items)
keys: list[bytes] = [key for key, _ in mine_bytes] + [key for key, _ in from_bytes]
try:
    velkor.Vocabulary("hello")
except velkor.VocabularyError as error:
    bad_line: int = error.line
    reason: str = error.reason
    also_a_value_error: ValueError = error

wrong_kind: bytes = velkor.translate("girl")  # type: ignore[assignment]
velkor.translate(3)  # type: ignore[call-overload]
velkor.translate("girl", reverse=True)  # type: ignore[call-overload]
velkor.Translator(True)  # type: ignore[misc]
velkor.Vocabulary(3)  # type: ignore[call-overload]
velkor.translate("girl", vocabulary="hello\tahoy")  # type: ignore[call-overload]
velkor.Translator(vocabulary=velkor.vocabulary())  # type: ignore[arg-type]
wrong_side: bytes = mine[0][0]  # type: ignore[assignment]
