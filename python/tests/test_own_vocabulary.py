"""Vocabularies of one's own: Vocabulary and Vocabulary.from_pairs against velkor-filter -f on the same file,
for tables of rule cases and bad files and for random vocabularies and texts cut anywhere."""

import gc
import pickle
import random
import subprocess
from concurrent.futures import ThreadPoolExecutor

import pytest

import velkor
from conftest import as_bytes, filter_program, run_filter


def write_vocabulary(folder, data: bytes):
    path = folder / "mine.tsv"
    path.write_bytes(data)
    return path


def filter_with(path, data: bytes, to_english: bool) -> bytes:
    return run_filter(data, to_english, False, "-f", str(path))


def filter_pairs(path) -> list[tuple[bytes, bytes]]:
    """The pairs velkor-filter loads from the file, as --list shows them."""
    listed = run_filter(b"", False, False, "-f", str(path), "--list")
    return [tuple(line.split(b"\t")) for line in listed.split(b"\n")[:-1]]


def assert_translates_as_the_filter(path, vocabulary: velkor.Vocabulary, data: bytes, cuts: list[int]) -> None:
    """translate() and a Translator fed pieces cut at `cuts`, of bytes and (when it is UTF-8) of a str, both
    ways, give velkor-filter -f's bytes."""
    for to_english in (False, True):
        expected = filter_with(path, data, to_english)
        assert velkor.translate(data, to_english=to_english, vocabulary=vocabulary) == expected, to_english
        texts = [data]
        try:
            # A str's translation is a str: the text and its translation must both be UTF-8.
            expected.decode()
            texts.append(data.decode())
        except UnicodeDecodeError:
            pass
        translator = velkor.Translator(to_english=to_english, vocabulary=vocabulary)
        for text in texts:
            edges = [0, *sorted(min(cut, len(text)) for cut in cuts), len(text)]
            pieces = [translator.feed(text[start:end]) for start, end in zip(edges, edges[1:])]
            pieces.append(translator.finish())
            assert as_bytes(text[:0].join(pieces)) == expected, f"{type(text).__name__} cut at {edges}"


# Each vocabulary with a text that shows its rule, compared with velkor-filter -f both ways.
RULE_CASES = {
    "a phrase against a shorter key": ("pick\tgrab\npick up\tsobirat\nup\tdown\n",
                                       "pick up, pick upon, Pick Up, PICK UP, pick  up, pick-up, pickup"),
    "overlapping keys, the longest wins": ("old\tstary\nold man\tded\nold man river\tflow\nman\tchelloveck\n",
                                           "old man river, old man riverside, old mans, old, man old"),
    "ties, the first pair wins": ("girl\tdizzika\nGIRL\tdevotchka\ngirl\tptitsa\n", "girl Girl GIRL gIRL"),
    "case patterns": ("friend\tdrubnik\nx\tzed\nhi there\tgood day\n",
                      "friend Friend FRIEND fRIEND FrIeNd x X hi there Hi there HI THERE hI THERE"),
    "bytes above 0x7F": ("café\tkafe\nStraße\tulitsa\nnaïve\tprosty\nber\tbear\n",
                         "café CAFÉ Café cafés Straße STRASSE straße naïve NAÏVE ber Über über"),
    "an empty value deletes": ("darn\t\ndrat it\t\n", "Oh darn, drat it! DARN. darnit"),
    "CRLF and comments": ("# a comment\r\n\r\nhello\tahoy\r\n#hello\tnever\nbye\tfarewell\r\n",
                          "hello bye #hello Hello\r\n"),
    "keys that can never match": ("cd \tdisc\n-ish\tlike\n'tis\tit is\n9lives\tcat\nok\tfine\n",
                                  "cd player, blue-ish, 'tis so, 9lives ok"),
    "hyphens and apostrophes inside keys": ("don't\tnever\nself-abuser\tsammy\nin-out in-out\tsex\n",
                                            "don't DON'T Don't self-abuser IN-OUT IN-OUT in-out in"),
    "values that are phrases back": ("apology\tappy polly loggy\nheaven\tbog and all his angels\n",
                                     "Appy polly loggy, bog and all his angels! APPY POLLY LOGGY"),
    "a word longer than every key": ("girl\tdizzika\n", "girl" * 300 + " girl " + "x" * 5000),
}


@pytest.mark.parametrize("vocabulary_text, text", RULE_CASES.values(), ids=RULE_CASES.keys())
def test_rule_cases_as_velkor_filter_f(tmp_path, vocabulary_text: str, text: str) -> None:
    path = write_vocabulary(tmp_path, vocabulary_text.encode())
    data = text.encode()
    for vocabulary in (velkor.Vocabulary(vocabulary_text), velkor.Vocabulary(vocabulary_text.encode())):
        assert_translates_as_the_filter(path, vocabulary, data, [len(data) // 3, len(data) // 2])


def test_known_translations() -> None:
    # The rules themselves, so that a filter and module wrong in the same way still fail here.
    mine = velkor.Vocabulary("pick\tgrab\npick up\tsobirat\nold man\tded\nskeleton-key\tpolyclef\n")
    text = "The OLD MAN will pick up the skeleton-key, old manner, pick upon, Pick."
    assert velkor.translate(text, vocabulary=mine) == "The DED will sobirat the polyclef, old manner, grab upon, Grab."
    back = velkor.Vocabulary.from_pairs([("apology", "appy polly loggy"), ("sorry", "appy polly loggy"),
                                         ("lipstick", "goober-muck"), ("dick", "Dick")])
    assert (velkor.translate("Appy polly loggy for the GOOBER-MUCK", to_english=True, vocabulary=back)
            == "Apology for the LIPSTICK")
    assert velkor.translate("dick", vocabulary=back) == "Dick"


# A file that is not well formed, with its bad line.
BAD_FILES = {
    "no tab": (b"hello\tahoy\nhello ahoy\n", 2),
    "more than one tab": (b"hello\tahoy\tthere\n", 1),
    "an empty key": (b"hello\tahoy\n\tnothing\n", 2),
    "a key longer than 255 bytes": (b"x" * 255 + b"\tlong\n" + b"y" * 256 + b"\ttoo long\n", 2),
    "after comments and empty lines": (b"# mine\n\n#\n\nhello\tahoy\nbye\n", 6),
    "lines ending in CRLF": (b"hello\tahoy\r\n\r\n\tahoy\r\n", 3),
    "a last line without its line end": (b"hello\tahoy\nbye", 2),
}


@pytest.mark.parametrize("data, line", BAD_FILES.values(), ids=BAD_FILES.keys())
def test_bad_files_give_the_filters_line_and_reason(tmp_path, data: bytes, line: int) -> None:
    path = write_vocabulary(tmp_path, data)
    run = subprocess.run([str(filter_program()), "-f", str(path)], input=b"hello", stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    assert run.returncode == 2 and run.stdout == b""
    prefix = f"velkor-filter: {path}:{line}: ".encode()
    assert run.stderr.startswith(prefix) and run.stderr.endswith(b"\n"), run.stderr
    reason = run.stderr[len(prefix):-1].decode()
    for text in (data, data.decode(errors="strict")):
        with pytest.raises(velkor.VocabularyError) as raised:
            velkor.Vocabulary(text)
        assert isinstance(raised.value, ValueError)
        assert (raised.value.line, raised.value.reason) == (line, reason)
        assert str(raised.value) == f"line {line}: {reason}"


# Pairs that break a file's rules, with the bad pair's number.
BAD_PAIRS = {
    "an empty key": ([("hello", "ahoy"), ("", "nothing")], 2),
    "a key longer than 255 bytes": ([("x" * 255, "long"), ("é" * 128, "too long")], 2),
    "a tab in a key": ([("hel\tlo", "ahoy")], 1),
    "a tab in a value": ([("a", "b"), ("c", "d"), ("hello", "ah\toy")], 3),
    "a line feed in a value": ([("hello", "ahoy\n")], 1),
    "a carriage return in a key": ([("a", "b"), ("hello\r", "ahoy")], 2),
}


@pytest.mark.parametrize("pairs, number", BAD_PAIRS.values(), ids=BAD_PAIRS.keys())
def test_bad_pairs_give_their_number(pairs, number: int) -> None:
    for given in (pairs, [(key.encode(), value.encode()) for key, value in pairs]):
        with pytest.raises(velkor.VocabularyError) as raised:
            velkor.Vocabulary.from_pairs(given)
        assert raised.value.line == number
        assert str(raised.value) == f"pair {number}: {raised.value.reason}"
    # The same pairs before the bad one are a vocabulary.
    assert len(velkor.Vocabulary.from_pairs(pairs[:number - 1])) == number - 1


def test_pairs_in_the_files_order_of_the_kind_given(tmp_path) -> None:
    data = "# mine\r\nhello\tahoy\r\n\ncafé\tkafe\nhello\tsecond\nbye\t\n".encode()
    path = write_vocabulary(tmp_path, data)
    listed = filter_pairs(path)
    assert listed == [(b"hello", b"ahoy"), ("café".encode(), b"kafe"), (b"hello", b"second"), (b"bye", b"")]
    from_bytes = velkor.Vocabulary(bytearray(data))
    from_str = velkor.Vocabulary(data.decode())
    assert list(from_bytes) == listed
    assert list(from_str) == [(key.decode(), value.decode()) for key, value in listed]
    assert len(from_bytes) == len(from_str) == 4
    assert from_str[1] == ("café", "kafe") and from_str[-1] == ("bye", "") and from_bytes[-4] == listed[0]
    for row in (4, -5):
        with pytest.raises(IndexError):
            from_str[row]
    assert list(velkor.Vocabulary.from_pairs(from_str)) == list(from_str)
    assert list(velkor.Vocabulary.from_pairs([[memoryview(k), bytearray(v)] for k, v in from_bytes])) == listed
    assert repr(from_str) == "<velkor.Vocabulary of 4 str pairs>"
    assert len(velkor.Vocabulary("")) == 0 and list(velkor.Vocabulary.from_pairs([])) == []


@pytest.mark.parametrize("vocabulary", [
    velkor.Vocabulary("hello\tahoy\n#x\tignored\npick up\tgrab\n"),
    velkor.Vocabulary.from_pairs([("#hash", "tag"), (b"x".decode(), "")]),
    velkor.Vocabulary(b"caf\xe9\tkafe\n"),
    velkor.Vocabulary(b""),
    velkor.Vocabulary(""),
], ids=["str", "a key a file would skip", "bytes", "empty bytes", "empty str"])
def test_a_vocabulary_pickles_as_its_pairs(vocabulary) -> None:
    # As multiprocessing and Dask send it to another process.
    copy = pickle.loads(pickle.dumps(vocabulary))
    assert type(copy) is velkor.Vocabulary and copy is not vocabulary
    assert list(copy) == list(vocabulary) and repr(copy) == repr(vocabulary)
    text = b"Hello, PICK UP the #hash x caf\xe9!"
    assert velkor.translate(text, vocabulary=copy) == velkor.translate(text, vocabulary=vocabulary)


def test_the_built_in_table_through_its_own_list(tmp_path) -> None:
    # The file velkor-filter --list writes gives the built-in table's translations back.
    listing = run_filter(b"", False, False, "--list")
    path = write_vocabulary(tmp_path, listing)
    mine = velkor.Vocabulary(listing)
    assert [(key.decode(), value.decode()) for key, value in mine] == velkor.vocabulary()
    words = [side for pair in velkor.vocabulary() for side in pair]
    rng = random.Random(3)
    data = " ".join(rng.choice([str, str.upper, str.title])(rng.choice(words)) for _ in range(20_000)).encode()
    assert_translates_as_the_filter(path, mine, data, [rng.randrange(len(data)) for _ in range(2)])


def test_classic_rules_take_no_vocabulary() -> None:
    mine = velkor.Vocabulary("hello\tahoy\n")
    for call in (lambda: velkor.translate("hello", classic=True, vocabulary=mine),
                 lambda: velkor.translate(b"hello", to_english=True, classic=True, vocabulary=mine),
                 lambda: velkor.Translator(classic=True, vocabulary=mine)):
        with pytest.raises(ValueError, match="classic") as raised:
            call()
        assert not isinstance(raised.value, velkor.VocabularyError)
    assert velkor.translate("hello", classic=False, vocabulary=mine) == "ahoy"
    assert velkor.translate("HELLO", classic=True, vocabulary=None) == "Hello"


@pytest.mark.parametrize("call, message", [
    (lambda: velkor.Vocabulary(3), r"Vocabulary\(\) argument must be str, bytes"),
    (lambda: velkor.Vocabulary(), "text"),
    (lambda: velkor.Vocabulary.from_pairs(3), "iterable of"),
    (lambda: velkor.Vocabulary.from_pairs(["ab"]), r"pair 1 must be a \(from, to\) pair, not str"),
    (lambda: velkor.Vocabulary.from_pairs({"hello": "ahoy"}), "pair 1 must be a"),
    (lambda: velkor.Vocabulary.from_pairs([("a", "b"), ("c",)]), "pair 2 must be a .* not 1 items"),
    (lambda: velkor.Vocabulary.from_pairs([("a", "b", "c")]), "not 3 items"),
    (lambda: velkor.Vocabulary.from_pairs([{"a", "b"}]), "not set"),
    (lambda: velkor.Vocabulary.from_pairs([("a", 3)]), "pair 1 must hold str or bytes-like, not int"),
    (lambda: velkor.Vocabulary.from_pairs([("a", "b"), (b"c", b"d")]), "pair 2 holds bytes among pairs of str"),
    (lambda: velkor.Vocabulary.from_pairs([(b"a", "b")]), "pair 1 holds str among pairs of bytes"),
    (lambda: velkor.translate("hello", vocabulary="hello\tahoy"), "vocabulary must be a velkor.Vocabulary"),
    (lambda: velkor.Translator(vocabulary=velkor.vocabulary()), "vocabulary must be a velkor.Vocabulary"),
], ids=["a number", "no text", "pairs a number", "a str for a pair", "a dict's keys", "one side", "three sides",
        "a set for a pair", "a number for a side", "bytes after str", "str after bytes", "translate of a str",
        "Translator of a list"])
def test_wrong_arguments(call, message: str) -> None:
    with pytest.raises(TypeError, match=message):
        call()


def test_a_lone_surrogate_cannot_be_encoded() -> None:
    for call in (lambda: velkor.Vocabulary("hello\tah\udc80oy"),
                 lambda: velkor.Vocabulary.from_pairs([("hello", "ahoy"), ("\ud800", "x")])):
        with pytest.raises(UnicodeEncodeError):
            call()


def test_translators_keep_their_vocabulary_alive() -> None:
    translator = velkor.Translator(vocabulary=velkor.Vocabulary("hello\tahoy\ngood night\tfair winds\n"))
    assert translator.feed("hello, good ni") == "ahoy, "
    gc.collect()
    velkor.Vocabulary("\n".join(f"w{n}\tv{n}" for n in range(1000)))  # memory of its own, over the freed
    assert translator.feed("ght") == "" and translator.finish() == "fair winds"


def draw_vocabulary(rng: random.Random) -> list[tuple[bytes, bytes]]:
    """Pairs of short words, phrases of them, their prefixes, case variants and duplicates, bytes above 0x7F,
    empty values and keys that can never match."""
    letters = [b"a", b"b", b"e", b"o", b"r", b"s", b"t", b"X", "é".encode(), "ß".encode(), b"\xff"]
    words = [b"".join(rng.choice(letters) for _ in range(rng.randint(1, 4))) for _ in range(rng.randint(3, 25))]
    keys = list(words)
    for _ in range(rng.randint(0, 10)):
        kind = rng.randrange(5)
        if kind == 0:  # a phrase
            keys.append(rng.choice(words) + rng.choice([b" ", b"-", b"'", b"  ", b", "]) + rng.choice(words))
        elif kind == 1:  # a prefix of another key
            key = rng.choice(keys)
            keys.append(key[:rng.randint(1, len(key))])
        elif kind == 2:  # the same in other case
            keys.append(rng.choice(keys).swapcase())
        elif kind == 3:  # a key that can never match
            keys.append(rng.choice([b"1", b"-", b" "]) + rng.choice(words))
        else:
            keys.append(rng.choice(keys))
    values = [b"", b"v", b"Val", b"two words", b"OUT", "ünï".encode(), b"x-y"] + words
    pairs = [(key, rng.choice(values)) for key in keys if key]
    rng.shuffle(pairs)
    return pairs


def draw_text(rng: random.Random, pairs: list[tuple[bytes, bytes]], length: int) -> bytes:
    """Keys and values of the pairs in every case, run together or apart, among other bytes."""
    sides = [side for pair in pairs for side in pair if side] + [b"zz", b"\xc3", b"\xa9"]
    separators = [b" ", b"", b", ", b"-", b"'", b"\n", b"\r\n", b"9", "é".encode(), b"  "]
    cases = [bytes, bytes.upper, bytes.title, bytes.lower, bytes.swapcase]
    parts = []
    while sum(map(len, parts)) < length:
        parts.append(rng.choice(cases)(rng.choice(sides)) + rng.choice(separators))
    return b"".join(parts)


def as_file(rng: random.Random, pairs: list[tuple[bytes, bytes]]) -> bytes:
    lines = [key + b"\t" + value + rng.choice([b"\n", b"\r\n"]) for key, value in pairs]
    for _ in range(rng.randint(0, 3)):
        lines.insert(rng.randint(0, len(lines)), rng.choice([b"\n", b"# note\n", b"#x\ty\n"]))
    return b"".join(lines)


@pytest.mark.parametrize("seed", range(60))
def test_random_vocabularies_and_texts_cut_anywhere(tmp_path, seed: int) -> None:
    rng = random.Random(seed)
    pairs = draw_vocabulary(rng)
    data = as_file(rng, pairs)
    path = write_vocabulary(tmp_path, data)
    parsed = velkor.Vocabulary(data)
    assert list(parsed) == filter_pairs(path) == pairs
    text = draw_text(rng, pairs, rng.choice([40, 300, 3000]))
    for vocabulary in (parsed, velkor.Vocabulary.from_pairs(pairs)):
        assert_translates_as_the_filter(path, vocabulary, text, [rng.randint(0, len(text)) for _ in range(2)])


def letters_of(n: int) -> bytes:
    """n in base 26, its digits the letters a to z."""
    digits = b""
    while True:
        n, digit = divmod(n, 26)
        digits = bytes([97 + digit]) + digits
        if n == 0:
            return digits


def test_a_large_vocabulary_shared_by_threads(tmp_path) -> None:
    rng = random.Random(100)
    # Keys of letters alone, n written in base 26 after a "w", and values "v" and the same letters.
    pairs = [(b"w" + letters_of(n), b"v" + letters_of(n)) for n in range(100_000)]
    pairs += [(pairs[n][0] + b" " + pairs[n + 1][0], b"phrase") for n in range(0, 1000, 7)]
    data = b"".join(key + b"\t" + value + b"\n" for key, value in pairs)
    path = write_vocabulary(tmp_path, data)
    mine = velkor.Vocabulary(data)
    assert len(mine) == len(pairs) and len(velkor.Vocabulary.from_pairs(pairs)) == len(pairs)
    # Large enough that each translation lets the GIL go.
    texts = [b" ".join(rng.choice(pairs)[rng.randrange(2)].upper() for _ in range(20_000)) for _ in range(4)]
    expected = [filter_with(path, text, True) for text in texts]
    with ThreadPoolExecutor(4) as pool:
        assert list(pool.map(lambda text: velkor.translate(text, to_english=True, vocabulary=mine), texts)) == expected


def test_values_far_longer_than_their_keys(tmp_path) -> None:
    # The output bound grows with the longest value for the shortest key: a long text is fed in pieces.
    data = b"x\t" + b"Y" * 60_000 + b"\nab\tc\n"
    path = write_vocabulary(tmp_path, data)
    mine = velkor.Vocabulary(data)
    text = b"x " * 10 + b"zz ab " * 200_000
    expected = filter_with(path, text, False)
    assert len(expected) == 10 * 60_001 + 200_000 * 5
    assert velkor.translate(text, vocabulary=mine) == expected
    assert velkor.translate(text.decode(), vocabulary=mine).encode() == expected
    translator = velkor.Translator(vocabulary=mine)
    assert translator.feed(text[:1_000_001]) + translator.feed(text[1_000_001:]) + translator.finish() == expected
