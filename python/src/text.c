/*
 * Gives the other sources one view of a text, bytes and a size, whatever Python object it came in.
 * A caller opens an input, uses its data, closes it, and passes the translated bytes to
 * text_output() with the input's kind to get an object of the matching type. An input that failed
 * to open holds nothing and needs no close.
 */
#include "text.h"

text_kind text_kind_of(PyObject* object)
{
    if (PyUnicode_Check(object))
        return TEXT_STR;
    if (PyBytes_Check(object) || PyByteArray_Check(object) || PyMemoryView_Check(object))
        return TEXT_BYTES;
    return TEXT_NONE;
}

int text_input_open(PyObject* object, const char* function, text_input* input)
{
    /* Both owners are cleared first, so that text_input_close() releases just what this call took.
       For an ASCII str that is nothing: its data lies in the str itself, which the caller must
       keep alive. */
    input->encoded = NULL;
    input->buffer.obj = NULL;
    input->kind = text_kind_of(object);
    if (input->kind == TEXT_STR) {
        /* An ASCII str is its own UTF-8; any other is encoded for this call alone rather than have a UTF-8
         * copy cached in the str for its lifetime. */
        if (PyUnicode_IS_ASCII(object)) {
            input->data = PyUnicode_AsUTF8AndSize(object, &input->size);
            return input->data == NULL ? -1 : 0;
        }
        input->encoded = PyUnicode_AsUTF8String(object);
        if (input->encoded == NULL)
            return -1;
        input->data = PyBytes_AS_STRING(input->encoded);
        input->size = PyBytes_GET_SIZE(input->encoded);
        return 0;
    }
    if (input->kind == TEXT_BYTES) {
        /* While the buffer is held, a bytearray cannot be resized, so `data` stays in place even
           when the GIL is let go. */
        if (PyObject_GetBuffer(object, &input->buffer, PyBUF_SIMPLE) < 0)
            return -1;
        input->data = input->buffer.buf;
        input->size = input->buffer.len;
        return 0;
    }
    PyErr_Format(PyExc_TypeError, "%s() argument must be str, bytes, bytearray or memoryview, not %.200s", function,
                 Py_TYPE(object)->tp_name);
    return -1;
}

void text_input_close(text_input* input)
{
    Py_CLEAR(input->encoded);
    if (input->buffer.obj != NULL)
        PyBuffer_Release(&input->buffer);
}

PyObject* text_output(text_kind kind, PyObject* translation)
{
    if (translation == NULL || kind != TEXT_STR)
        return translation;
    PyObject* const text
        = PyUnicode_DecodeUTF8(PyBytes_AS_STRING(translation), PyBytes_GET_SIZE(translation), "strict");
    Py_DECREF(translation);
    return text;
}

/* TEXT_NONE gives "bytes" as well, so callers rule it out first where the name matters. */
const char* text_kind_name(text_kind kind)
{
    return kind == TEXT_STR ? "str" : "bytes";
}
