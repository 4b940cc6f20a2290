/* What the module accepts as a text and gives back: a str travels as UTF-8 and comes back a str; bytes,
 * bytearray and memoryview come back as bytes. */
#ifndef VELKOR_PYTHON_TEXT_H
#define VELKOR_PYTHON_TEXT_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

typedef enum text_kind { TEXT_NONE, TEXT_BYTES, TEXT_STR } text_kind;

/* A text's bytes, valid until text_input_close(). */
typedef struct text_input {
    text_kind kind;
    const char* data;
    Py_ssize_t size;
    Py_buffer buffer;  /* of a bytes-like object */
    PyObject* encoded; /* the UTF-8 of a str that is not ASCII */
} text_input;

/* TEXT_STR for a str, TEXT_BYTES for bytes, bytearray or memoryview, TEXT_NONE for anything else. */
text_kind text_kind_of(PyObject* object);

/* Opens `object`'s bytes; -1 with TypeError (naming `function`) for another type, or UnicodeEncodeError for a
 * str that UTF-8 cannot encode. */
int text_input_open(PyObject* object, const char* function, text_input* input);
void text_input_close(text_input* input);

/* The kind's object for the bytes `translation`, which it takes over; NULL with an exception on failure. */
PyObject* text_output(text_kind kind, PyObject* translation);

const char* text_kind_name(text_kind kind);

#endif
