/* The module's one way into libvelkor: translators chosen by the module's two flags, translation into new
 * bytes objects, the vocabulary and the version. No other file of the module includes <velkor/velkor.h>. */
#ifndef VELKOR_PYTHON_LIBRARY_H
#define VELKOR_PYTHON_LIBRARY_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

struct velkor_translator;

/* A new translator, or NULL with MemoryError set. */
struct velkor_translator* library_translator_new(int to_english, int classic);
void library_translator_free(struct velkor_translator* translator);

/* The translation of the next `size` bytes of a text as a new bytes object, a word cut by their end held back;
 * with `finish` set, the text ends there and the translator is ready for a new one. NULL with an exception
 * set on failure. The GIL is let go while a large input is translated: the caller keeps `data` alive and
 * unchanged, and the translator to itself, until it returns. */
PyObject* library_translate_piece(struct velkor_translator* translator, const char* data, Py_ssize_t size, int finish);

/* The vocabulary as a new list of (english, velkor) tuples of str, in the table's order. */
PyObject* library_vocabulary(void);

const char* library_version(void);

#endif
