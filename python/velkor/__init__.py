"""English into Velkor, the invented teenage slang, word by word, and back: libvelkor for Python.

    >>> import velkor
    >>> velkor.translate("The GIRL said café")
    'The DIZZIKA skabbited café'
    >>> velkor.translate(b"The dizzika said", to_english=True)
    b'The girl said'

translate() takes a whole text, Translator one that arrives in pieces, and vocabulary() lists the word
pairs. A str is translated as UTF-8 and gives a str; bytes, bytearray and memoryview give bytes. The results
are velkor-filter's, byte for byte: to_english=True is its -n, classic=True its -c.

A Vocabulary of one's own, from the text of a vocabulary file or from pairs, takes the built-in table's
place, as velkor-filter -f does; phrases match too:

    >>> mine = velkor.Vocabulary("# a word list\\nhello\\tahoy\\ngood night\\tfair winds\\n")
    >>> velkor.translate("HELLO, and good night!", vocabulary=mine)
    'AHOY, and fair winds!'
    >>> velkor.translate("Ahoy", to_english=True, vocabulary=mine)
    'Hello'
    >>> list(mine)
    [('hello', 'ahoy'), ('good night', 'fair winds')]
"""

from velkor._velkor import Translator, Vocabulary, VocabularyError, __version__, translate, vocabulary

__all__ = ["Translator", "Vocabulary", "VocabularyError", "__version__", "translate", "vocabulary"]
