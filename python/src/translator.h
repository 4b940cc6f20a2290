#ifndef VELKOR_PYTHON_TRANSLATOR_H
#define VELKOR_PYTHON_TRANSLATOR_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

/* The type velkor.Translator, a translator for a text fed in pieces, made ready; NULL with an exception on
 * failure. */
PyTypeObject* translator_type_ready(void);

#endif
