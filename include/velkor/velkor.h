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
    VELKOR_ERROR_ARGUMENT = -1, /* a NULL translator or result pointer, NULL data with a nonzero size, or an
                                   unknown direction or rule set */
    VELKOR_ERROR_SPACE = -2,    /* the output buffer is smaller than velkor_output_bound() asks */
    VELKOR_ERROR_MEMORY = -3    /* an allocation failed */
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
 * unknown rules or a NULL pointer (`text` may be NULL when `size` is 0). */
VELKOR_API velkor_status velkor_cut(velkor_rules rules, const char* text, size_t size, size_t* cut_at,
                                    int* inside_word);

/* How many bytes after a wanted cut velkor_cut() needs to see. */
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
