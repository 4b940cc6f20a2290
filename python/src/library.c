#include "library.h"

#include <velkor/velkor.h>

#include <stdlib.h>
#include <string.h>

velkor_translator* library_translator_new(int to_english, int classic, const velkor_vocabulary* vocabulary)
{
    if (classic && vocabulary != NULL) {
        PyErr_SetString(PyExc_ValueError,
                        "classic=True takes no vocabulary: the classic rules are the velkor "
                        "program's, on its own table");
        return NULL;
    }
    const velkor_direction direction = to_english ? VELKOR_VELKOR_TO_ENGLISH : VELKOR_ENGLISH_TO_VELKOR;
    velkor_translator* const translator = vocabulary != NULL
        ? velkor_translator_new_with_vocabulary(vocabulary, direction)
        : velkor_translator_new(direction, classic ? VELKOR_RULES_CLASSIC : VELKOR_RULES_PIPELINE);
    if (translator == NULL)
        PyErr_NoMemory();
    return translator;
}

void library_translator_free(velkor_translator* translator)
{
    velkor_translator_free(translator);
}

PyObject* library_raise_status(int status)
{
    if (status == VELKOR_ERROR_MEMORY)
        return PyErr_NoMemory();
    return PyErr_Format(PyExc_SystemError, "libvelkor refused a translation: %s", velkor_status_string(status));
}

/* The translation of `size` bytes in one feed, into one buffer as large as the output bound asks. */
static PyObject* translate_at_once(velkor_translator* translator, const char* data, Py_ssize_t size, int finish)
{
    const size_t fed_room = size > 0 ? velkor_output_bound(translator, (size_t)size) : 0;
    const size_t finish_room = finish ? velkor_output_bound(translator, 0) : 0;
    if (fed_room > (size_t)PY_SSIZE_T_MAX - finish_room)
        return PyErr_NoMemory();
    /* The bound is generous: pages of it that are never written are never touched, and the resize gives
     * them back. */
    PyObject* output = PyBytes_FromStringAndSize(NULL, (Py_ssize_t)(fed_room + finish_room));
    if (output == NULL)
        return NULL;
    char* const out = PyBytes_AS_STRING(output);
    size_t fed = 0;
    size_t finished = 0;
    velkor_status status = VELKOR_OK;
    PyThreadState* const released = size >= library_gil_release_size ? PyEval_SaveThread() : NULL;
    if (size > 0)
        status = velkor_feed(translator, data, (size_t)size, out, fed_room, &fed);
    if (status == VELKOR_OK && finish)
        status = velkor_finish(translator, out + fed, finish_room, &finished);
    if (released != NULL)
        PyEval_RestoreThread(released);
    if (status != VELKOR_OK) {
        Py_DECREF(output);
        return library_raise_status(status);
    }
    if (_PyBytes_Resize(&output, (Py_ssize_t)(fed + finished)) < 0)
        return NULL;
    return output;
}

/* A vocabulary whose values are much longer than its keys asks for much room per byte fed. A text whose room
 * would pass most_room, and usual_growth times its size (the built-in table's values are at most five times as
 * long as their words), is fed in pieces that each ask for at most most_room, through one buffer of that size,
 * and their translations are gathered in a bytes object that grows as they come. */
enum { most_room = 4 * 1024 * 1024, usual_growth = 8 };

/* The size of the pieces in which `size` bytes are fed: all of them at once, or fewer for an unusual room. */
static Py_ssize_t piece_size(const velkor_translator* translator, Py_ssize_t size)
{
    Py_ssize_t piece = size;
    for (;;) {
        const size_t room = velkor_output_bound(translator, (size_t)piece);
        if (piece <= 1 || room <= most_room || room / usual_growth <= (size_t)piece)
            return piece;
        piece /= 2;
    }
}

/* Appends `size` bytes to the `*used` bytes of `*output`, which grows to twice its size at the least. */
static int append_translation(PyObject** output, Py_ssize_t* used, const char* bytes, size_t size)
{
    if (size > (size_t)(PY_SSIZE_T_MAX - *used)) {
        PyErr_NoMemory();
        return -1;
    }
    const Py_ssize_t needed = *used + (Py_ssize_t)size;
    const Py_ssize_t capacity = PyBytes_GET_SIZE(*output);
    if (needed > capacity && _PyBytes_Resize(output, capacity > needed / 2 ? 2 * capacity : needed) < 0)
        return -1;
    memcpy(PyBytes_AS_STRING(*output) + *used, bytes, size);
    *used = needed;
    return 0;
}

/* Feeds `length` bytes at `data` through `buffer`, which has room for `room`, or finishes the text when `finish`
 * is set, and appends the translation to `*output`; -1 with an exception set on failure. */
static int feed_through(velkor_translator* translator, const char* data, Py_ssize_t length, int finish, char* buffer,
                        size_t room, PyObject** output, Py_ssize_t* used)
{
    size_t written = 0;
    PyThreadState* const released = length >= library_gil_release_size ? PyEval_SaveThread() : NULL;
    const velkor_status status = finish ? velkor_finish(translator, buffer, room, &written)
                                        : velkor_feed(translator, data, (size_t)length, buffer, room, &written);
    if (released != NULL)
        PyEval_RestoreThread(released);
    if (status != VELKOR_OK) {
        library_raise_status(status);
        return -1;
    }
    return append_translation(output, used, buffer, written);
}

static PyObject* translate_in_pieces(velkor_translator* translator, const char* data, Py_ssize_t size, int finish,
                                     Py_ssize_t piece)
{
    /* The bound for a piece is the bound for the finish too, which writes no more than a piece could. */
    const size_t room = velkor_output_bound(translator, (size_t)piece);
    char* const buffer = malloc(room);
    PyObject* output = buffer == NULL ? PyErr_NoMemory() : PyBytes_FromStringAndSize(NULL, size + size / 16 + 64);
    Py_ssize_t used = 0;
    int failed = output == NULL;
    for (Py_ssize_t at = 0; !failed && at < size; at += piece)
        failed = feed_through(translator, data + at, size - at < piece ? size - at : piece, 0, buffer, room, &output,
                              &used);
    if (!failed && finish)
        failed = feed_through(translator, NULL, 0, 1, buffer, room, &output, &used);
    free(buffer);
    if (failed || _PyBytes_Resize(&output, used) < 0) {
        Py_XDECREF(output);
        return NULL;
    }
    return output;
}

PyObject* library_translate_piece(velkor_translator* translator, const char* data, Py_ssize_t size, int finish)
{
    const Py_ssize_t piece = piece_size(translator, size);
    if (piece < size)
        return translate_in_pieces(translator, data, size, finish, piece);
    return translate_at_once(translator, data, size, finish);
}

PyObject* library_vocabulary(void)
{
    const size_t size = velkor_vocabulary_size();
    PyObject* const pairs = PyList_New((Py_ssize_t)size);
    if (pairs == NULL)
        return NULL;
    for (size_t row = 0; row < size; ++row) {
        const char* english = NULL;
        const char* velkor = NULL;
        velkor_status status = velkor_vocabulary_pair(row, &english, &velkor);
        PyObject* const pair
            = status == VELKOR_OK ? Py_BuildValue("(ss)", english, velkor) : library_raise_status(status);
        if (pair == NULL) {
            Py_DECREF(pairs);
            return NULL;
        }
        PyList_SET_ITEM(pairs, (Py_ssize_t)row, pair);
    }
    return pairs;
}

const char* library_version(void)
{
    return velkor_version();
}
