/* libvelkor: translates English text into Velkor slang, word by word, or back.
 *
 * A translator takes a text in pieces of any size, in any number of calls, and writes its translation as it
 * goes; a word cut by the end of one piece is held until the next, so the result never depends on where the
 * pieces end. Bytes are bytes: nothing is decoded, and every byte that is not part of a translated word comes
 * out as it went in (under the classic rules an unknown word is lowercased but for its first letter).
 *
 * No function aborts or throws: each reports a bad argument or a failed allocation through its result. A
 * translator may be used by one thread at a time; different translators are independent. */
#ifndef VELKOR_VELKOR_H
#define VELKOR_VELKOR_H

#include <velkor/version.h>

#include <stddef.h>

#if defined(VELKOR_BUILDING_LIBRARY) && defined(__GNUC__)
#define VELKOR_API __attribute__((visibility("default")))
#else
#define VELKOR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum velkor_direction { VELKOR_ENGLISH_TO_VELKOR = 0, VELKOR_VELKOR_TO_ENGLISH = 1 } velkor_direction;

/* The rules a translator follows.
 * PIPELINE: a word is a run of ASCII letters and bytes above 0x7F. A word holding a byte above 0x7F, or one the
 *   vocabulary lacks, passes unchanged. A word found is replaced: all in capitals (two letters or more) gives
 *   the replacement in capitals, a capital first letter gives a capital first letter.
 * CLASSIC: the rules of the velkor program. A word is a run of ASCII letters; an unknown word comes out
 *   lowercased but for its first letter, and a replacement takes the case of the word's first letter. */
typedef enum velkor_rules { VELKOR_RULES_PIPELINE = 0, VELKOR_RULES_CLASSIC = 1 } velkor_rules;

typedef enum velkor_status {
    VELKOR_OK = 0,
    VELKOR_ERROR_ARGUMENT = -1,   /* a NULL translator or result pointer, NULL data with a nonzero size, or an
                                     unknown direction or rule set */
    VELKOR_ERROR_SPACE = -2,      /* the output buffer is smaller than velkor_output_bound() asks */
    VELKOR_ERROR_MEMORY = -3,     /* an allocation failed */
    VELKOR_ERROR_VOCABULARY = -4, /* a vocabulary's text or pairs are not well formed */
    VELKOR_ERROR_NO_CUT = -5      /* the bytes given hold no place where the text may be cut */
} velkor_status;

typedef struct velkor_translator velkor_translator;

/* A new translator, or NULL when `direction` or `rules` is unknown or memory ran out. */
VELKOR_API velkor_translator* velkor_translator_new(velkor_direction direction, velkor_rules rules);

/* Frees a translator; NULL is ignored. */
VELKOR_API void velkor_translator_free(velkor_translator* translator);

/* The room one velkor_feed() of `input_size` bytes, or one velkor_finish() (input_size 0), may need in its
 * output buffer; SIZE_MAX when that is more than a size_t holds, and 0 for a NULL translator. It depends on the
 * translator's direction and rules alone, never on what it has been fed or holds: one buffer sized once serves
 * every call on it. */
VELKOR_API size_t velkor_output_bound(const velkor_translator* translator, size_t input_size);

/* Translates the `input_size` bytes at `input` into `output`, which has room for `output_capacity` bytes; the
 * number written goes to `*output_size`. A word still open at the end of the input is held back for the next
 * call. `output_capacity` must be at least velkor_output_bound(translator, input_size), or nothing is done
 * and VELKOR_ERROR_SPACE returned. `input` may be NULL when `input_size` is 0. */
VELKOR_API velkor_status velkor_feed(velkor_translator* translator, const char* input, size_t input_size, char* output,
                                     size_t output_capacity, size_t* output_size);

/* Ends the text: writes the word still held, if any, as velkor_feed() does for `input_size` 0. The translator
 * is then ready for a new text. */
VELKOR_API velkor_status velkor_finish(velkor_translator* translator, char* output, size_t output_capacity,
                                       size_t* output_size);

/* Cutting one text into parts that translators translate side by side (in threads, say). A text may be cut
 * where no word runs across, or inside a word too long ever to be translated. Given the `size` bytes at `text`
 * that follow the place where a cut is wanted (velkor_cut_window() of them, or fewer only where the text ends),
 * velkor_cut() tells in `*cut_at` how many of them still belong before the cut, and sets `*inside_word` to 1
 * when the cut lies inside such a long word, 0 otherwise. The part before the cut is translated and finished
 * by one translator, the part after it by another, which first hears of the long word it goes on with through
 * velkor_go_on_inside_word(): together they write the translation of the whole text. VELKOR_ERROR_ARGUMENT for
 * unknown rules or a NULL pointer (`text` may be NULL when `size` is 0). Under the pipeline rules the
 * vocabulary's phrases match too, and a cut never falls inside a possible phrase of either direction; a text
 * that runs on from one possible phrase into another overlapping one for the whole window holds no such place:
 * then VELKOR_ERROR_NO_CUT, and the text must be translated on past it by one translator. */
VELKOR_API velkor_status velkor_cut(velkor_rules rules, const char* text, size_t size, size_t* cut_at,
                                    int* inside_word);

/* How many bytes after a wanted cut velkor_cut() needs to see, under either rule set. */
VELKOR_API size_t velkor_cut_window(void);

/* Tells a translator that its text goes on with a word too long to be translated, cut as velkor_cut() says.
 * VELKOR_ERROR_ARGUMENT for a NULL translator or one that holds an open word of its own. */
VELKOR_API velkor_status velkor_go_on_inside_word(velkor_translator* translator);

/* The translation of a whole text, in memory from malloc() that the caller releases with velkor_free() or
 * free(). It is followed by a NUL byte, which `*output_size` (when not NULL) does not count. NULL when an
 * argument is bad or memory ran out. */
VELKOR_API char* velkor_translate(velkor_direction direction, velkor_rules rules, const char* input, size_t input_size,
                                  size_t* output_size);

/* Releases what velkor_translate() returned, with the free() of the C library that libvelkor itself uses, for
 * callers whose own free() may be another (another language's runtime, a program with an allocator of its
 * own); NULL is ignored. */
VELKOR_API void velkor_free(void* translation);

/* The number of word pairs in the vocabulary. */
VELKOR_API size_t velkor_vocabulary_size(void);

/* The pair at `row`, in the vocabulary's order, from 0: its English and its Velkor side as NUL-terminated
 * static strings. VELKOR_ERROR_ARGUMENT when `row` is past the end or a result pointer is NULL. */
VELKOR_API velkor_status velkor_vocabulary_pair(size_t row, const char** english, const char** velkor);

/* Vocabularies of one's own.
 *
 * A vocabulary is a list of pairs of byte strings, FROM and TO, translated under the pipeline rules: a key
 * matches only at the start of a word and only where the text's word ends with the key's end, so a key that
 * does not begin and end with a word byte loads but never matches. Inside a key any byte may stand (a space
 * makes it a phrase), compared exactly but for ASCII letters, which match in either case. At a word start the
 * longest key that matches wins, among equal keys the first pair; with no key the whole word passes as it is.
 * A match of two ASCII letters or more, none of them in lower case, gives the value with its ASCII letters in
 * capitals; otherwise a match that begins with a capital gives the value with its first byte in capital when
 * that is an ASCII letter; otherwise the value is written as it is. */
typedef struct velkor_vocabulary velkor_vocabulary;

/* Where a vocabulary is wrong: its line, from 1 (for velkor_vocabulary_from_pairs() the pair's number, from
 * 1), and what is wrong, a static string of a few English words without a final full stop ("no tab", "more
 * than one tab", "empty key", "key longer than 255 bytes", and for pairs "line end in key" or "line end in
 * value"). */
typedef struct velkor_vocabulary_error {
    size_t line;
    const char* reason;
} velkor_vocabulary_error;

/* A vocabulary from the text of a vocabulary file (see velkor-vocabulary(5)): one pair a line, FROM<TAB>TO;
 * empty lines and lines starting with '#' skipped; a CR before a line end dropped. VELKOR_OK and *vocabulary
 * set; VELKOR_ERROR_VOCABULARY with *vocabulary NULL and *error filled (`error` may be NULL);
 * VELKOR_ERROR_MEMORY; VELKOR_ERROR_ARGUMENT for a NULL result pointer or NULL text with a nonzero size. */
VELKOR_API velkor_status velkor_vocabulary_parse(const char* text, size_t size, velkor_vocabulary** vocabulary,
                                                 velkor_vocabulary_error* error);

/* The same from `count` pairs given as byte strings with their sizes, under the same rules as a file's lines:
 * a key of 1 to 255 bytes; neither key nor value holds a tab, a line feed or a carriage return. */
VELKOR_API velkor_status velkor_vocabulary_from_pairs(size_t count, const char* const* from, const size_t* from_sizes,
                                                      const char* const* to, const size_t* to_sizes,
                                                      velkor_vocabulary** vocabulary, velkor_vocabulary_error* error);

/* Releases the caller's hold on a vocabulary; translators made from it keep it alive. NULL is ignored. */
VELKOR_API void velkor_vocabulary_free(velkor_vocabulary* vocabulary);

/* Its number of pairs (0 for NULL). */
VELKOR_API size_t velkor_vocabulary_pair_count(const velkor_vocabulary* vocabulary);

/* The pair at `row`, from 0, in the file's order (not NUL-terminated; sizes given). VELKOR_ERROR_ARGUMENT for
 * a NULL vocabulary or pointer, or a row past the end. */
VELKOR_API velkor_status velkor_vocabulary_entry(const velkor_vocabulary* vocabulary, size_t row, const char** from,
                                                 size_t* from_size, const char** to, size_t* to_size);

/* A translator over a vocabulary, under the pipeline rules: VELKOR_ENGLISH_TO_VELKOR replaces each pair's
 * first text by its second, VELKOR_VELKOR_TO_ENGLISH the second by the first (the first pair winning; a second
 * text of more than 255 bytes, longer than a key may be, is no key). It holds the vocabulary (the caller may
 * free its own hold at once). NULL for a NULL vocabulary, an unknown direction, or memory short. Fed, finished,
 * bounded and freed like any translator; its output bound depends on the vocabulary too. A vocabulary is never
 * changed after it is made: any number of threads may make and use translators over one. */
VELKOR_API velkor_translator* velkor_translator_new_with_vocabulary(const velkor_vocabulary* vocabulary,
                                                                    velkor_direction direction);

/* Cuts that honour the translator's own vocabulary, phrases included: as velkor_cut() and velkor_cut_window(),
 * for the vocabulary, direction and rules of `translator` (built-in or loaded). velkor_translator_cut_window()
 * gives 0 for a NULL translator. */
VELKOR_API velkor_status velkor_translator_cut(const velkor_translator* translator, const char* text, size_t size,
                                               size_t* cut_at, int* inside_word);
VELKOR_API size_t velkor_translator_cut_window(const velkor_translator* translator);

/* What a status means, in a few English words without a final full stop, as a static string; "unknown status"
 * for a value that is not a velkor_status. */
VELKOR_API const char* velkor_status_string(velkor_status status);

/* The version of the library the program runs on, as "MAJOR.MINOR.PATCH"; the macros VELKOR_VERSION_MAJOR,
 * VELKOR_VERSION_MINOR, VELKOR_VERSION_PATCH, VELKOR_VERSION_NUMBER and VELKOR_VERSION_STRING of
 * <velkor/version.h>, included above, give the version of the header the program was compiled with. */
VELKOR_API const char* velkor_version(void);

#ifdef __cplusplus
}
#endif

#endif
