/* Vocabularies of one's own in libvelkor, for the type velkor.Vocabulary. */
#ifndef VELKOR_PYTHON_LIBRARY_VOCABULARY_H
#define VELKOR_PYTHON_LIBRARY_VOCABULARY_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

struct velkor_vocabulary;

/* Where a vocabulary is not well formed: its line (for pairs, the pair's number), from 1, and why, in a few
 * English words. */
typedef struct library_vocabulary_fault {
    size_t line;
    const char* reason;
} library_vocabulary_fault;

/* A vocabulary from the text of a vocabulary file. NULL with `fault` filled and no exception set when the text
 * is not well formed, NULL with an exception set on another failure. The GIL is let go while a large text is
 * read: the caller keeps `text` alive and unchanged until it returns. */
struct velkor_vocabulary* library_vocabulary_parse(const char* text, Py_ssize_t size, library_vocabulary_fault* fault);

/* The same from `count` pairs of byte strings, `size` bytes in all. */
struct velkor_vocabulary* library_vocabulary_from_pairs(size_t count, const char* const* from, const size_t* from_sizes,
                                                        const char* const* to, const size_t* to_sizes, size_t size,
                                                        library_vocabulary_fault* fault);

void library_vocabulary_free(struct velkor_vocabulary* vocabulary);

size_t library_vocabulary_pair_count(const struct velkor_vocabulary* vocabulary);

/* The two sides of the pair at `row`, which lie in the vocabulary; -1 with an exception set on failure. */
int library_vocabulary_entry(const struct velkor_vocabulary* vocabulary, size_t row, const char** from,
                             Py_ssize_t* from_size, const char** to, Py_ssize_t* to_size);

#endif
