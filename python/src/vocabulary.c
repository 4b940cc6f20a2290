/*
 * Wraps a libvelkor vocabulary in an immutable Python sequence of pairs, built from a text or from
 * an iterable of pairs. Both ways end in wrap(), which either takes over the new vocabulary or
 * turns a filled fault into VocabularyError. Pairs are first copied into one growing block, and
 * pointers into it are worked out once it is complete. The kind recorded at construction decides
 * whether items come back as str or bytes, and pickling rebuilds the object through the same
 * constructors. vocabulary_add_types() must run first, as it creates the exception class and
 * readies the type.
 */
#include "vocabulary.h"

#include "library_vocabulary.h"
#include "text.h"

#include <string.h>

/* Owns its vocabulary: wrap() stores it, nothing replaces it afterwards, and vocabulary_dealloc()
   frees it. */
typedef struct vocabulary_object {
    PyObject ob_base;
    struct velkor_vocabulary* vocabulary;
    /* Of its pairs as they came: str from a str text or str pairs, bytes from bytes-like ones. */
    text_kind kind;
} vocabulary_object;

static PyTypeObject vocabulary_type;
/* Set by vocabulary_add_types(); this pointer keeps a reference of its own, apart from the
   module's attribute. */
static PyObject* vocabulary_error;

/* VocabularyError for `fault`, whose place is a line of a text or a pair of pairs. */
static void raise_vocabulary_error(const char* place, const library_vocabulary_fault* fault)
{
    PyObject* const error = PyObject_CallFunction(
        vocabulary_error, "N", PyUnicode_FromFormat("%s %zu: %s", place, fault->line, fault->reason));
    if (error == NULL)
        return;
    /* The error is raised just when both attributes are in place. If a step fails, the exception
       of that step stays set instead, so the caller returns NULL with some exception either way. */
    PyObject* const line = PyLong_FromSize_t(fault->line);
    PyObject* const reason = PyUnicode_FromString(fault->reason);
    if (line != NULL && reason != NULL && PyObject_SetAttrString(error, "line", line) == 0
        && PyObject_SetAttrString(error, "reason", reason) == 0)
        PyErr_SetObject(vocabulary_error, error);
    Py_XDECREF(line);
    Py_XDECREF(reason);
    Py_DECREF(error);
}

/* A new Vocabulary that takes over `vocabulary`; NULL with an exception for a NULL one, which `fault` tells
 * of when it is filled. */
static PyObject* wrap(PyTypeObject* type, struct velkor_vocabulary* vocabulary, text_kind kind, const char* place,
                      const library_vocabulary_fault* fault)
{
    if (vocabulary == NULL) {
        /* A NULL reason means that the step that failed has already set an exception, which must
           be left as it is. */
        if (fault->reason != NULL)
            raise_vocabulary_error(place, fault);
        return NULL;
    }
    vocabulary_object* const self = (vocabulary_object*)type->tp_alloc(type, 0);
    if (self == NULL) {
        /* wrap() owns the vocabulary from the moment it is called, so it must free it when there
           is no object to hold it. */
        library_vocabulary_free(vocabulary);
        return NULL;
    }
    self->vocabulary = vocabulary;
    self->kind = kind;
    return (PyObject*)self;
}

static PyObject* vocabulary_new(PyTypeObject* type, PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"text", NULL};
    PyObject* text = NULL;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:Vocabulary", keywords, &text))
        return NULL;
    text_input input;
    if (text_input_open(text, "Vocabulary", &input) < 0)
        return NULL;
    library_vocabulary_fault fault = {0, NULL};
    struct velkor_vocabulary* const vocabulary = library_vocabulary_parse(input.data, input.size, &fault);
    /* Closing releases the bytes but leaves input.kind as it was, so the kind can still be passed
       on below. */
    text_input_close(&input);
    return wrap(type, vocabulary, input.kind, "line", &fault);
}

/* The bytes of every side of some pairs, one after another in one block, with their sizes. */
typedef struct pair_bytes {
    /* Holds the bytes in the order from, to, from, to, with no separators. The two size arrays,
       one entry per pair, are what marks where each side begins and ends. vocabulary_from_pairs()
       frees all three allocations, on success and on failure. */
    char* block;
    size_t size;
    size_t capacity;
    size_t* from_sizes;
    size_t* to_sizes;
} pair_bytes;

/* Copies `size` bytes to the end of the block, growing it when they do not fit. Growth may move
   the block, so no pointer into it may be kept between calls; vocabulary_of() works from the sizes
   instead. */
static int append(pair_bytes* bytes, const char* data, size_t size)
{
    /* The block is made even for nothing, so that each side, an empty one too, has a place in it. */
    if (bytes->block == NULL || size > bytes->capacity - bytes->size) {
        /* Capacity starts at 4096 and doubles until the data fits: 5000 bytes into an empty block
           give 8192, and 200 bytes after 4000 in a block of 4096 give 8192 too, since just 96 are
           left. */
        size_t capacity = bytes->capacity < 4096 ? 4096 : bytes->capacity;
        while (capacity - bytes->size < size) {
            /* Checked before doubling, so that the capacity cannot overflow or pass what a Python
               object could measure. */
            if (capacity > PY_SSIZE_T_MAX / 2) {
                PyErr_NoMemory();
                return -1;
            }
            capacity *= 2;
        }
        /* The result goes to a local first: when this fails, the old block is still valid and
           still belongs to `bytes`, whose owner frees it. */
        char* const block = PyMem_Realloc(bytes->block, capacity);
        if (block == NULL) {
            PyErr_NoMemory();
            return -1;
        }
        bytes->block = block;
        bytes->capacity = capacity;
    }
    memcpy(bytes->block + bytes->size, data, size);
    bytes->size += size;
    return 0;
}

/* Appends one side of pair `number`, which must be of `*kind` once a side has set it; its size goes to `size`. */
static int append_side(pair_bytes* bytes, PyObject* side, Py_ssize_t number, text_kind* kind, size_t* size)
{
    const text_kind side_kind = text_kind_of(side);
    if (side_kind == TEXT_NONE) {
        PyErr_Format(PyExc_TypeError, "from_pairs() pair %zd must hold str or bytes-like, not %.200s", number,
                     Py_TYPE(side)->tp_name);
        return -1;
    }
    /* The kind is shared by all pairs of one from_pairs() call, not just by the two sides of one:
       the first side sets it, and ("a", b"b") fails at pair 1 as surely as a bytes pair after a
       str pair. */
    if (*kind != TEXT_NONE && side_kind != *kind) {
        PyErr_Format(PyExc_TypeError, "from_pairs() pair %zd holds %s among pairs of %s: all are str or all bytes-like",
                     number, text_kind_name(side_kind), text_kind_name(*kind));
        return -1;
    }
    *kind = side_kind;
    text_input input;
    if (text_input_open(side, "from_pairs", &input) < 0)
        return -1;
    /* The bytes are copied into the block, so the input can be closed at once, before the next
       side is read. */
    const int appended = append(bytes, input.data, (size_t)input.size);
    text_input_close(&input);
    *size = (size_t)input.size;
    return appended;
}

static int append_pair(pair_bytes* bytes, PyObject* pair, Py_ssize_t row, text_kind* kind)
{
    /* A str or bytes is a sequence too, and "ab" would otherwise pass as the pair ("a", "b"). A
       set is refused because it is no sequence: its two items have no order to tell from and to
       apart. */
    if (text_kind_of(pair) != TEXT_NONE || !PySequence_Check(pair)) {
        PyErr_Format(PyExc_TypeError, "from_pairs() pair %zd must be a (from, to) pair, not %.200s", row + 1,
                     Py_TYPE(pair)->tp_name);
        return -1;
    }
    /* A list or tuple is used as it is, and another sequence is copied into a list. Either way
       `sides` is a reference to release, and its items are borrowed from it. */
    PyObject* const sides = PySequence_Fast(pair, "from_pairs() takes (from, to) pairs");
    if (sides == NULL)
        return -1;
    /* Stays -1 unless both sides are appended; a second side is not tried after the first has
       failed. Messages use row + 1, so that pairs count from 1. */
    int appended = -1;
    if (PySequence_Fast_GET_SIZE(sides) != 2) {
        PyErr_Format(PyExc_TypeError, "from_pairs() pair %zd must be a (from, to) pair, not %zd items", row + 1,
                     PySequence_Fast_GET_SIZE(sides));
    } else if (append_side(bytes, PySequence_Fast_GET_ITEM(sides, 0), row + 1, kind, &bytes->from_sizes[row]) == 0) {
        appended = append_side(bytes, PySequence_Fast_GET_ITEM(sides, 1), row + 1, kind, &bytes->to_sizes[row]);
    }
    Py_DECREF(sides);
    return appended;
}

/* The vocabulary of `count` pairs whose bytes `bytes` holds, or NULL with `fault` filled or an exception set. */
static struct velkor_vocabulary* vocabulary_of(const pair_bytes* bytes, size_t count, library_vocabulary_fault* fault)
{
    /* Turns the sizes into the pointer arrays that the library call takes. This must wait until
       the last side is appended, because the block may move until then. */
    const char** const from = PyMem_Calloc(count, sizeof *from);
    const char** const to = PyMem_Calloc(count, sizeof *to);
    struct velkor_vocabulary* vocabulary = NULL;
    if (from == NULL || to == NULL) {
        PyErr_NoMemory();
    } else {
        size_t offset = 0;
        /* The offset walks the block in the order in which append_pair() filled it. For ("cat",
           "mi") and ("dog", "") the sides start at 0, 3, 5 and 8; the last is empty and points
           just past the 8 bytes used, which is why even an empty side needs a block. */
        for (size_t row = 0; row < count; ++row) {
            from[row] = bytes->block + offset;
            offset += bytes->from_sizes[row];
            to[row] = bytes->block + offset;
            offset += bytes->to_sizes[row];
        }
        vocabulary
            = library_vocabulary_from_pairs(count, from, bytes->from_sizes, to, bytes->to_sizes, bytes->size, fault);
    }
    PyMem_Free(from);
    PyMem_Free(to);
    return vocabulary;
}

static PyObject* vocabulary_from_pairs(PyTypeObject* type, PyObject* pairs)
{
    /* An iterable that is not a list or tuple, such as a generator or a dict's items(), is read to
       its end into a new list, so the count is known before the size arrays are made. */
    PyObject* const list = PySequence_Fast(pairs, "from_pairs() takes an iterable of (from, to) pairs");
    if (list == NULL)
        return NULL;
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(list);
    /* PyMem_Calloc() returns a pointer that is not NULL even for a count of zero, so a NULL here
       means that memory ran out, not that there were no pairs. */
    pair_bytes bytes
        = {NULL, 0, 0, PyMem_Calloc((size_t)count, sizeof(size_t)), PyMem_Calloc((size_t)count, sizeof(size_t))};
    text_kind kind = TEXT_NONE;
    int collected = bytes.from_sizes != NULL && bytes.to_sizes != NULL ? 0 : -1;
    if (collected < 0)
        PyErr_NoMemory();
    for (Py_ssize_t row = 0; collected == 0 && row < count; ++row)
        collected = append_pair(&bytes, PySequence_Fast_GET_ITEM(list, row), row, &kind);
    library_vocabulary_fault fault = {0, NULL};
    /* When collecting failed, the fault stays empty and the exception set, and wrap() passes that
       on. With no pairs at all the loop is skipped and the library is still asked for a
       vocabulary. */
    struct velkor_vocabulary* const vocabulary = collected == 0 ? vocabulary_of(&bytes, (size_t)count, &fault) : NULL;
    PyMem_Free(bytes.block);
    PyMem_Free(bytes.from_sizes);
    PyMem_Free(bytes.to_sizes);
    Py_DECREF(list);
    /* Without pairs no side has set the kind, and the vocabulary then counts as one of str. */
    return wrap(type, vocabulary, kind == TEXT_NONE ? TEXT_STR : kind, "pair", &fault);
}

static void vocabulary_dealloc(vocabulary_object* self)
{
    library_vocabulary_free(self->vocabulary);
    Py_TYPE(self)->tp_free(self);
}

static Py_ssize_t vocabulary_length(vocabulary_object* self)
{
    return (Py_ssize_t)library_vocabulary_pair_count(self->vocabulary);
}

static PyObject* vocabulary_item(vocabulary_object* self, Py_ssize_t row)
{
    /* Iteration depends on this IndexError: the type has no iterator of its own, so Python asks
       for items 0, 1, 2 and so on until it is raised. Python adds the length to a negative index
       before the call, so with 3 pairs -1 arrives as 2, while -4 arrives as -1 and is refused. */
    if (row < 0 || row >= vocabulary_length(self)) {
        PyErr_SetString(PyExc_IndexError, "Vocabulary index out of range");
        return NULL;
    }
    const char* from = NULL;
    const char* to = NULL;
    Py_ssize_t from_size = 0;
    Py_ssize_t to_size = 0;
    if (library_vocabulary_entry(self->vocabulary, (size_t)row, &from, &from_size, &to, &to_size) < 0)
        return NULL;
    /* Both formats copy the bytes into new objects, so the tuple does not depend on the
       vocabulary's life. The `#` forms take explicit sizes, as a side may hold zero bytes; `s#`
       also decodes UTF-8. */
    const char* const format = self->kind == TEXT_STR ? "(s#s#)" : "(y#y#)";
    return Py_BuildValue(format, from, from_size, to, to_size);
}

static PyObject* vocabulary_repr(vocabulary_object* self)
{
    const Py_ssize_t count = vocabulary_length(self);
    return PyUnicode_FromFormat("<velkor.Vocabulary of %zd %s pair%s>", count, text_kind_name(self->kind),
                                count == 1 ? "" : "s");
}

/* A vocabulary goes to another process, as multiprocessing and Dask send one, as its pairs; an empty one as an
 * empty text of its kind, which no pairs would tell. */
static PyObject* vocabulary_reduce(vocabulary_object* self, PyObject* Py_UNUSED(ignored))
{
    /* Gives the type and an argument tuple holding one empty str or bytes, so unpickling calls
       Vocabulary("") or Vocabulary(b""). An empty list given to from_pairs() would turn a bytes
       vocabulary into one of str. */
    if (vocabulary_length(self) == 0)
        return Py_BuildValue(self->kind == TEXT_STR ? "(O(s))" : "(O(y))", (PyObject*)Py_TYPE(self), "");
    /* Reads the pairs through vocabulary_item(), so they are already tuples of the right type and
       in the vocabulary's order. */
    PyObject* const pairs = PySequence_List((PyObject*)self);
    if (pairs == NULL)
        return NULL;
    PyObject* const from_pairs = PyObject_GetAttrString((PyObject*)Py_TYPE(self), "from_pairs");
    if (from_pairs == NULL) {
        Py_DECREF(pairs);
        return NULL;
    }
    /* `N` hands both references to the result, so neither is released here. Unpickling calls
       from_pairs() with the list as its one argument. */
    return Py_BuildValue("(N(N))", from_pairs, pairs);
}

static PyMethodDef vocabulary_methods[] = {
    {"from_pairs", (PyCFunction)(void (*)(void))vocabulary_from_pairs, METH_O | METH_CLASS,
     "from_pairs(pairs, /)\n--\n\n"
     "Make a vocabulary from an iterable of (from, to) pairs, such as a dict's items(): all str or all\n"
     "bytes-like, under the rules of a file's lines (a key of 1 to 255 bytes; no tab, line feed or carriage\n"
     "return on either side). A pair that breaks them raises VocabularyError, whose line is the pair's\n"
     "number, from 1."},
    {"__reduce__", (PyCFunction)vocabulary_reduce, METH_NOARGS, "A vocabulary pickles as its pairs."},
    {"__class_getitem__", Py_GenericAlias, METH_O | METH_CLASS, "Vocabulary[str] and Vocabulary[bytes], for typing."},
    {NULL, NULL, 0, NULL},
};

static PySequenceMethods vocabulary_sequence = {
    .sq_length = (lenfunc)vocabulary_length,
    .sq_item = (ssizeargfunc)vocabulary_item,
};

/* The head's macro brings its own comma, which clang-format cannot know. */
/* clang-format off */
static PyTypeObject vocabulary_type = {
    PyVarObject_HEAD_INIT(NULL, 0)
    .tp_name = "velkor.Vocabulary",
    .tp_basicsize = sizeof(vocabulary_object),
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc = "Vocabulary(text)\n--\n\n"
              "A vocabulary of one's own, from the text of a vocabulary file (str or bytes-like): one pair a\n"
              "line, FROM<TAB>TO; empty lines and lines starting with '#' are skipped, and a carriage return\n"
              "before a line end is dropped. translate() and Translator take it as vocabulary=, under the\n"
              "pipeline rules (as velkor-filter -f does), phrases included; to_english reverses its pairs.\n\n"
              "A line that is not a pair (no tab, more than one, an empty key, a key longer than 255 bytes)\n"
              "raises VocabularyError, whose line is its number, from 1. len() is the number of pairs; indexing\n"
              "and iteration give them in the file's order, as (from, to) tuples of str for a str text and of\n"
              "bytes for a bytes-like one. A vocabulary never changes: threads may share it, and it pickles, to\n"
              "go to other processes.",
    .tp_new = vocabulary_new,
    .tp_dealloc = (destructor)vocabulary_dealloc,
    .tp_repr = (reprfunc)vocabulary_repr,
    .tp_as_sequence = &vocabulary_sequence,
    .tp_methods = vocabulary_methods,
};
/* clang-format on */

int vocabulary_argument(PyObject* object, void* result)
{
    /* A converter for the `O&` format: it returns 1 on success and 0 with an exception set. The
       pointer it stores is borrowed from the Vocabulary object, takes no reference, and must not
       be used after that object is gone. None becomes NULL, which selects the built-in table. */
    const struct velkor_vocabulary** const vocabulary = result;
    if (object == Py_None) {
        *vocabulary = NULL;
        return 1;
    }
    if (!PyObject_TypeCheck(object, &vocabulary_type)) {
        PyErr_Format(PyExc_TypeError, "vocabulary must be a velkor.Vocabulary or None, not %.200s",
                     Py_TYPE(object)->tp_name);
        return 0;
    }
    *vocabulary = ((vocabulary_object*)object)->vocabulary;
    return 1;
}

int vocabulary_add_types(PyObject* module)
{
    if (PyType_Ready(&vocabulary_type) < 0
        || PyModule_AddObjectRef(module, "Vocabulary", (PyObject*)&vocabulary_type) < 0)
        return -1;
    /* Deriving from ValueError lets callers catch malformed vocabularies without knowing this
       class. The line and reason attributes are not part of the class; raise_vocabulary_error()
       sets them on each instance. */
    vocabulary_error = PyErr_NewExceptionWithDoc(
        "velkor.VocabularyError",
        "A vocabulary's text or pairs are not well formed: line is the bad line's number (a pair's, for\n"
        "Vocabulary.from_pairs), from 1, and reason says what is wrong, in a few words.",
        PyExc_ValueError, NULL);
    if (vocabulary_error == NULL)
        return -1;
    return PyModule_AddObjectRef(module, "VocabularyError", vocabulary_error);
}
