"""Checked by mypy --strict against the installed stub (test_documents.py); the ignored lines must be errors."""

import velkor

text: str = velkor.translate("girl", to_english=True, classic=False)
data: bytes = velkor.translate(memoryview(b"girl")) + velkor.translate(bytearray(b"mad"))
pairs: list[tuple[str, str]] = velkor.vocabulary()
version: str = velkor.__version__

translator = velkor.Translator(to_english=True)
piece: str = translator.feed("dizz")
rest: bytes = translator.feed(b"ika") + translator.finish()

wrong_kind: bytes = velkor.translate("girl")  # type: ignore[assignment]
velkor.translate(3)  # type: ignore[call-overload]
velkor.translate("girl", reverse=True)  # type: ignore[call-overload]
velkor.Translator(True)  # type: ignore[misc]
