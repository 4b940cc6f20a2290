#include "library.h"

#include <velkor/velkor.h>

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
 * long as their words), is fed in pieces that each ask for less, and their translations are joined. */
enum { most_room = 64 * 1024 * 1024, usual_growth = 8 };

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

static PyObject* translate_in_pieces(velkor_translator* translator, const char* data, Py_ssize_t size, int finish,
                                     Py_ssize_t piece)
{
    PyObject* const translations = PyList_New(0);
    if (translations == NULL)
        return NULL;
    for (Py_ssize_t at = 0; at < size; at += piece) {
        const Py_ssize_t length = size - at < piece ? size - at : piece;
        PyObject* const translation = translate_at_once(translator, data + at, length, finish && at + length == size);
        const int appended = translation == NULL ? -1 : PyList_Append(translations, translation);
        Py_XDECREF(translation);
        if (appended < 0) {
            Py_DECREF(translations);
            return NULL;
        }
    }
    PyObject* const separator = PyBytes_FromStringAndSize(NULL, 0);
    PyObject* const joined = separator == NULL ? NULL : PyObject_CallMethod(separator, "join", "(O)", translations);
    Py_XDECREF(separator);
    Py_DECREF(translations);
    return joined;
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
