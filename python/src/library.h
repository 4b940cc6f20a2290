/* The module's one way into libvelkor: translators chosen by the module's flags and vocabularies, translation
 * into new bytes objects, the built-in vocabulary and the version, and (library_vocabulary.h) vocabularies of
 * one's own. No other file of the module includes <velkor/velkor.h>. */
#ifndef VELKOR_PYTHON_LIBRARY_H
#define VELKOR_PYTHON_LIBRARY_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

struct velkor_translator;
struct velkor_vocabulary;

/* Below this size translating takes less time than handing the GIL over and back would win for other threads. */
enum { library_gil_release_size = 32 * 1024 };

/* A new translator over `vocabulary`, or the built-in table when it is NULL; NULL with ValueError set for
 * classic rules with a vocabulary (they are the velkor program's, on its own table), or MemoryError. */
struct velkor_translator* library_translator_new(int to_english, int classic,
                                                 const struct velkor_vocabulary* vocabulary);
void library_translator_free(struct velkor_translator* translator);

/* The translation of the next `size` bytes of a text as a new bytes object, a word cut by their end held back;
 * with `finish` set, the text ends there and the translator is ready for a new one. NULL with an exception
 * set on failure. The GIL is let go while a large input is translated: the caller keeps `data` alive and
 * unchanged, and the translator to itself, until it returns. */
PyObject* library_translate_piece(struct velkor_translator* translator, const char* data, Py_ssize_t size, int finish);

/* NULL with the exception for a status of libvelkor's that is not VELKOR_OK. */
PyObject* library_raise_status(int status);

/* The vocabulary as a new list of (english, velkor) tuples of str, in the table's order. */
PyObject* library_vocabulary(void);

const char* library_version(void);

#endif
