/*
 * Makes, reads and frees libvelkor vocabularies for the Python side, turning status codes into
 * Python errors. Both constructors run one library call, without the GIL for a large input, and
 * hand its outcome to made(), which keeps two failures apart: malformed input fills the caller's
 * fault, and other failures set a Python exception. What a constructor returns belongs to the
 * caller, who ends it with library_vocabulary_free().
 */
#include "library_vocabulary.h"

#include "library.h"

#include <velkor/velkor.h>

/* The vocabulary a call made, or NULL with `fault` filled or an exception set. */
static velkor_vocabulary* made(velkor_status status, velkor_vocabulary* vocabulary,
                               const velkor_vocabulary_error* error, library_vocabulary_fault* fault)
{
    if (status == VELKOR_OK)
        return vocabulary;
    if (status == VELKOR_ERROR_VOCABULARY) {
        /* No exception is set on this path: the caller builds its own from the fault. To tell the
           two failures apart, the caller must start with a NULL reason. */
        fault->line = error->line;
        fault->reason = error->reason;
    } else {
        library_raise_status(status);
    }
    return NULL;
}

velkor_vocabulary* library_vocabulary_parse(const char* text, Py_ssize_t size, library_vocabulary_fault* fault)
{
    velkor_vocabulary* vocabulary = NULL;
    velkor_vocabulary_error error = {0, NULL};
    PyThreadState* const released = size >= library_gil_release_size ? PyEval_SaveThread() : NULL;
    const velkor_status status = velkor_vocabulary_parse(text, (size_t)size, &vocabulary, &error);
    if (released != NULL)
        PyEval_RestoreThread(released);
    /* made() may set an exception, so it has to run after the GIL is back. */
    return made(status, vocabulary, &error, fault);
}

velkor_vocabulary* library_vocabulary_from_pairs(size_t count, const char* const* from, const size_t* from_sizes,
                                                 const char* const* to, const size_t* to_sizes, size_t size,
                                                 library_vocabulary_fault* fault)
{
    velkor_vocabulary* vocabulary = NULL;
    velkor_vocabulary_error error = {0, NULL};
    /* `size` is not passed on to libvelkor; it is just weighed against the threshold of 32768
       bytes, so that 40000 bytes let the GIL go and 1000 keep it. */
    PyThreadState* const released = size >= library_gil_release_size ? PyEval_SaveThread() : NULL;
    const velkor_status status
        = velkor_vocabulary_from_pairs(count, from, from_sizes, to, to_sizes, &vocabulary, &error);
    if (released != NULL)
        PyEval_RestoreThread(released);
    return made(status, vocabulary, &error, fault);
}

void library_vocabulary_free(velkor_vocabulary* vocabulary)
{
    velkor_vocabulary_free(vocabulary);
}

size_t library_vocabulary_pair_count(const velkor_vocabulary* vocabulary)
{
    return velkor_vocabulary_pair_count(vocabulary);
}

int library_vocabulary_entry(const velkor_vocabulary* vocabulary, size_t row, const char** from, Py_ssize_t* from_size,
                             const char** to, Py_ssize_t* to_size)
{
    size_t from_length = 0;
    size_t to_length = 0;
    const velkor_status status = velkor_vocabulary_entry(vocabulary, row, from, &from_length, to, &to_length);
    if (status != VELKOR_OK) {
        library_raise_status(status);
        return -1;
    }
    *from_size = (Py_ssize_t)from_length;
    *to_size = (Py_ssize_t)to_length;
    return 0;
}
