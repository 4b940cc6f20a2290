"""What help(velkor) shows is there and true, and the stub describes the module to mypy."""

import doctest
import pydoc
import re
import subprocess
import sys
from pathlib import Path

import velkor
from conftest import SOURCE_ROOT


def test_help_shows_every_name_with_its_signature() -> None:
    shown = pydoc.render_doc(velkor, renderer=pydoc.plaintext)
    for signature in ["translate(text, *, to_english=False, classic=False, vocabulary=None)", "vocabulary()",
                      "class Translator", "feed(self, data, /)", "finish(self, /)", "velkor-filter",
                      "class Vocabulary", "Vocabulary(text)", "from_pairs(pairs, /)", "class VocabularyError",
                      "ValueError"]:
        assert signature in shown


def test_the_package_docstring_examples_hold() -> None:
    failures, tried = doctest.testmod(velkor)
    assert tried > 0 and failures == 0


def test_the_readme_python_sessions_hold() -> None:
    readme = (SOURCE_ROOT / "README.md").read_text()
    sessions = re.findall(r"^```pycon\n(.*?)^```$", readme, re.MULTILINE | re.DOTALL)
    assert sessions, "README.md shows no ```pycon session"
    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner()
    for number, session in enumerate(sessions):
        runner.run(parser.get_doctest(session, {}, f"README.md session {number + 1}", "README.md", 0))
    assert runner.summarize(verbose=False).failed == 0


def test_mypy_accepts_the_stub_and_catches_misuse() -> None:
    # --strict warns of an unused "type: ignore", so each ignored misuse must really be an error.
    sample = Path(__file__).with_name("typing_sample.py")
    result = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", str(sample)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    assert result.returncode == 0, result.stdout
