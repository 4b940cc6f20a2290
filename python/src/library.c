#include "library.h"

#include <velkor/velkor.h>

/* Below this size translating takes less time than handing the GIL over and back would win for other threads. */
enum { gil_release_size = 32 * 1024 };

velkor_translator* library_translator_new(int to_english, int classic)
{
    velkor_translator* translator
        = velkor_translator_new(to_english ? VELKOR_VELKOR_TO_ENGLISH : VELKOR_ENGLISH_TO_VELKOR,
                                classic ? VELKOR_RULES_CLASSIC : VELKOR_RULES_PIPELINE);
    if (translator == NULL)
        PyErr_NoMemory();
    return translator;
}

void library_translator_free(velkor_translator* translator)
{
    velkor_translator_free(translator);
}

static PyObject* raise_status(velkor_status status)
{
    if (status == VELKOR_ERROR_MEMORY)
        return PyErr_NoMemory();
    return PyErr_Format(PyExc_SystemError, "libvelkor refused a translation: %s", velkor_status_string(status));
}

PyObject* library_translate_piece(velkor_translator* translator, const char* data, Py_ssize_t size, int finish)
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
    PyThreadState* const released = size >= gil_release_size ? PyEval_SaveThread() : NULL;
    if (size > 0)
        status = velkor_feed(translator, data, (size_t)size, out, fed_room, &fed);
    if (status == VELKOR_OK && finish)
        status = velkor_finish(translator, out + fed, finish_room, &finished);
    if (released != NULL)
        PyEval_RestoreThread(released);
    if (status != VELKOR_OK) {
        Py_DECREF(output);
        return raise_status(status);
    }
    if (_PyBytes_Resize(&output, (Py_ssize_t)(fed + finished)) < 0)
        return NULL;
    return output;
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
        PyObject* const pair = status == VELKOR_OK ? Py_BuildValue("(ss)", english, velkor) : raise_status(status);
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
