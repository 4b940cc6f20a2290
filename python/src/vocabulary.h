#ifndef VELKOR_PYTHON_VOCABULARY_H
#define VELKOR_PYTHON_VOCABULARY_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

struct velkor_vocabulary;

/* Adds the type velkor.Vocabulary, a vocabulary of one's own, and the exception velkor.VocabularyError to
 * `module`; -1 with an exception on failure. */
int vocabulary_add_types(PyObject* module);

/* A converter for PyArg_Parse's "O&": None gives NULL (the built-in table), a Vocabulary its vocabulary,
 * anything else TypeError. `result` is a const struct velkor_vocabulary**. */
int vocabulary_argument(PyObject* object, void* result);

#endif
