/*
 * Implements a Python object that translates a text arriving in pieces. Each feed opens its input,
 * takes the object's lock, checks the piece against the kind of the text under way, translates it
 * and returns an object of that kind; finish flushes what is held back and resets the kind. The
 * lock guards both the translator and the kind, since the GIL may be let go in the middle of a
 * call.
 */
#include "translator.h"

#include "library.h"
#include "text.h"
#include "vocabulary.h"

#include <pythread.h>

typedef struct translator_object {
    PyObject ob_base;
    struct velkor_translator* translator;
    /* Held by the call that uses the translator, through the time it lets the GIL go, so that two threads
     * feeding one translator take turns rather than mix their pieces. */
    PyThread_type_lock lock;
    /* The kind of the text under way, so that its pieces are all str or all bytes; TEXT_NONE between texts. */
    text_kind kind;
} translator_object;

static PyObject* translator_new(PyTypeObject* type, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"to_english", "classic", "vocabulary", NULL};
    int to_english = 0;
    int classic = 0;
    const struct velkor_vocabulary* vocabulary = NULL;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$ppO&:Translator", keywords, &to_english, &classic,
                                     vocabulary_argument, &vocabulary))
        return NULL;
    /* tp_alloc() returns zeroed memory, so the fields are NULL until set, and translator_dealloc()
       can test the lock even when construction stops early. */
    translator_object* const self = (translator_object*)type->tp_alloc(type, 0);
    if (self == NULL)
        return NULL;
    self->kind = TEXT_NONE;
    self->lock = PyThread_allocate_lock();
    /* Without a lock no translator is made, and no exception is set either; the check below then
       adds MemoryError. When library_translator_new() fails it has set its own, such as ValueError
       for classic with a vocabulary, which must not be overwritten. */
    self->translator = self->lock == NULL ? NULL : library_translator_new(to_english, classic, vocabulary);
    if (self->translator == NULL) {
        if (!PyErr_Occurred())
            PyErr_NoMemory();
        Py_DECREF(self);
        return NULL;
    }
    return (PyObject*)self;
}

static void translator_dealloc(translator_object* self)
{
    library_translator_free(self->translator);
    if (self->lock != NULL)
        PyThread_free_lock(self->lock);
    Py_TYPE(self)->tp_free(self);
}

/* Waits for the translator without the GIL, so that the thread using it can take the GIL back to finish. */
static void lock_translator(translator_object* self)
{
    /* A free lock is taken at once, without giving up the GIL; the costlier path below is for a
       translator in use by another thread. */
    if (PyThread_acquire_lock(self->lock, NOWAIT_LOCK))
        return;
    PyThreadState* const state = PyEval_SaveThread();
    PyThread_acquire_lock(self->lock, WAIT_LOCK);
    PyEval_RestoreThread(state);
}

static PyObject* translator_feed(translator_object* self, PyObject* data)
{
    text_input input;
    /* Opened before the lock is taken, so an object of a wrong type or a str that cannot be
       encoded fails without touching the text under way. */
    if (text_input_open(data, "feed", &input) < 0)
        return NULL;
    PyObject* result = NULL;
    lock_translator(self);
    /* Compared under the lock, because another thread may start or end a text while this one
       waits. After feed("ab"), feed(b"cd") raises TypeError here: the bytes do not reach the
       translator, and the text goes on as str. */
    if (self->kind != TEXT_NONE && self->kind != input.kind) {
        PyErr_Format(PyExc_TypeError, "feed() got %s in a text of %s pieces; finish() the text first",
                     text_kind_name(input.kind), text_kind_name(self->kind));
    } else {
        PyObject* const translation = library_translate_piece(self->translator, input.data, input.size, 0);
        /* The kind is fixed by the first piece that translates, even an empty one; a failed first
           piece leaves the object open to either kind. */
        if (translation != NULL)
            self->kind = input.kind;
        result = text_output(input.kind, translation);
    }
    PyThread_release_lock(self->lock);
    text_input_close(&input);
    return result;
}

static PyObject* translator_finish(translator_object* self, PyObject* Py_UNUSED(ignored))
{
    lock_translator(self);
    /* Copied before the reset and used after the lock is released, when another thread may already
       have begun a text of the other kind. If nothing was fed it is TEXT_NONE, for which
       text_output() returns the bytes object as it is. */
    const text_kind kind = self->kind;
    PyObject* const translation = library_translate_piece(self->translator, NULL, 0, 1);
    /* If finishing fails, the kind stays, and later pieces still have to match it. */
    if (translation != NULL)
        self->kind = TEXT_NONE;
    PyThread_release_lock(self->lock);
    return text_output(kind, translation);
}

static PyMethodDef translator_methods[] = {
    {"feed", (PyCFunction)translator_feed, METH_O,
     "feed($self, data, /)\n--\n\n"
     "Translate the next piece of the text and return the translation so far.\n\n"
     "A str gives a str and bytes, bytearray or memoryview give bytes; all the pieces of one text are of\n"
     "the same kind. A word cut by the end of the piece is held back until the next piece or finish()."},
    {"finish", (PyCFunction)translator_finish, METH_NOARGS,
     "finish($self, /)\n--\n\n"
     "End the text and return the rest of its translation, of the kind of its pieces (empty bytes when\n"
     "nothing was fed). The translator is then ready for a new text."},
    {NULL, NULL, 0, NULL},
};

/* The head's macro brings its own comma, which clang-format cannot know. */
/* clang-format off */
static PyTypeObject translator_type = {
    PyVarObject_HEAD_INIT(NULL, 0)
    .tp_name = "velkor.Translator",
    .tp_basicsize = sizeof(translator_object),
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc = "Translator(*, to_english=False, classic=False, vocabulary=None)\n--\n\n"
              "Translates a text that arrives in pieces: feed() each piece, then finish().\n\n"
              "The result never depends on where the pieces are cut. to_english translates from Velkor to\n"
              "English, classic follows the velkor program's rules (as velkor-filter -n and -c do), and a\n"
              "Vocabulary replaces the built-in table (as -f does; classic takes none). One translator may be\n"
              "used by several threads: each call translates its piece whole, in turn.",
    .tp_new = translator_new,
    .tp_dealloc = (destructor)translator_dealloc,
    .tp_methods = translator_methods,
};
/* clang-format on */

PyTypeObject* translator_type_ready(void)
{
    return PyType_Ready(&translator_type) < 0 ? NULL : &translator_type;
}
