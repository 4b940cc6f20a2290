/* The extension module velkor._velkor, which the package velkor presents. */
#include "library.h"
#include "text.h"
#include "translator.h"
#include "vocabulary.h"

/* Runs a whole text through a translator made for this call alone, feeding and finishing it in one
   step, so that no word is held back and no state outlives the call. */
static PyObject* translate(PyObject* Py_UNUSED(module), PyObject* args, PyObject* kwargs)
{
    static char* keywords[] = {"text", "to_english", "classic", "vocabulary", NULL};
    PyObject* text = NULL;
    int to_english = 0;
    int classic = 0;
    const struct velkor_vocabulary* own_vocabulary = NULL;
    /* What follows `$` is keyword-only, and `p` stores the truth value of any object. `O&` hands
       its object to vocabulary_argument(), which stores a pointer without taking a reference: the
       caller's arguments keep the Vocabulary alive during the call. */
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|$ppO&:translate", keywords, &text, &to_english, &classic,
                                     vocabulary_argument, &own_vocabulary))
        return NULL;
    text_input input;
    if (text_input_open(text, "translate", &input) < 0)
        return NULL;
    PyObject* result = NULL;
    struct velkor_translator* const translator = library_translator_new(to_english, classic, own_vocabulary);
    if (translator != NULL) {
        /* text_output() takes over the bytes object and passes a NULL through with its exception,
           so a failed translation needs no check of its own. */
        result = text_output(input.kind, library_translate_piece(translator, input.data, input.size, 1));
        library_translator_free(translator);
    }
    /* Reached without a translator too, because the input is open by then; the result is still
       NULL and the exception set. */
    text_input_close(&input);
    return result;
}

static PyObject* vocabulary(PyObject* Py_UNUSED(module), PyObject* Py_UNUSED(ignored))
{
    return library_vocabulary();
}

/* translate() has three parameters where PyCFunction has two. The cast by way of void (*)(void)
   keeps compilers from warning, and METH_KEYWORDS makes Python pass all three. */
static PyMethodDef module_functions[] = {
    {"translate", (PyCFunction)(void (*)(void))translate, METH_VARARGS | METH_KEYWORDS,
     "translate(text, *, to_english=False, classic=False, vocabulary=None)\n--\n\n"
     "Translate a whole text from English into Velkor, or back with to_english.\n\n"
     "A str is translated as UTF-8 and gives a str; bytes, bytearray or memoryview give bytes. The\n"
     "result is what velkor-filter writes for the same bytes: with to_english as with -n, and with classic\n"
     "(the velkor program's own rules) as with -c. A Vocabulary replaces the built-in table, as -f does,\n"
     "with to_english reversing its pairs; classic takes none (ValueError). Any other type raises\n"
     "TypeError, and a str that UTF-8 cannot encode (a lone surrogate) UnicodeEncodeError. A large text is\n"
     "translated without the GIL."},
    {"vocabulary", vocabulary, METH_NOARGS,
     "vocabulary()\n--\n\n"
     "Return the word pairs as a list of (english, velkor) tuples of str, in the vocabulary's order, in\n"
     "which the first pair for a word wins."},
    {NULL, NULL, 0, NULL},
};

/* An m_size of -1 tells Python that the module keeps its state in globals: here the static types
   and the exception class. */
static struct PyModuleDef module_definition = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "velkor._velkor",
    .m_doc = "libvelkor's translators, for the package velkor.",
    .m_size = -1,
    .m_methods = module_functions,
};

PyMODINIT_FUNC PyInit__velkor(void)
{
    PyObject* const module = PyModule_Create(&module_definition);
    if (module == NULL)
        return NULL;
    PyTypeObject* const translator_type = translator_type_ready();
    if (translator_type == NULL || PyModule_AddObjectRef(module, "Translator", (PyObject*)translator_type) < 0
        || vocabulary_add_types(module) < 0
        || PyModule_AddStringConstant(module, "__version__", library_version()) < 0) {
        Py_DECREF(module);
        return NULL;
    }
    return module;
}
