/* Translates standard input with a vocabulary file of one's own (see velkor-vocabulary(5)), through libvelkor's
 * C API: the file's text is parsed, a bad line reported with its number, and the text translated a piece at a
 * time.
 *
 *   cc own_vocabulary.c $(pkg-config --cflags --libs velkor) -o own_vocabulary
 *   echo 'HELLO, my friends!' | ./own_vocabulary pirate.tsv     (add -n to swap the pairs) */
#include <velkor/velkor.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The whole of the file `name`, in memory from malloc(), its size in *size; NULL when it cannot be read. */
static char* read_file(const char* name, size_t* size)
{
    FILE* file = fopen(name, "rb");
    char* text = NULL;
    size_t used = 0;
    size_t room = 0;
    size_t got;
    if (file == NULL)
        return NULL;
    do {
        if (used == room) {
            char* grown = realloc(text, room = 2 * room + 4096);
            if (grown == NULL) {
                free(text);
                fclose(file);
                return NULL;
            }
            text = grown;
        }
        got = fread(text + used, 1, room - used, file);
        used += got;
    } while (got > 0);
    if (ferror(file)) {
        free(text);
        text = NULL;
    }
    fclose(file);
    *size = used;
    return text;
}

int main(int argc, char** argv)
{
    const int back = argc > 2 && strcmp(argv[2], "-n") == 0;
    velkor_vocabulary* vocabulary = NULL;
    velkor_vocabulary_error error;
    velkor_translator* translator;
    static char piece[65536];
    char* translated;
    size_t room;
    size_t n;
    size_t written;
    size_t size = 0;
    char* text;
    velkor_status status;
    if (argc < 2) {
        fputs("usage: own_vocabulary VOCABULARY [-n] < text\n", stderr);
        return 2;
    }
    text = read_file(argv[1], &size);
    if (text == NULL) {
        perror(argv[1]);
        return 2;
    }
    status = velkor_vocabulary_parse(text, size, &vocabulary, &error);
    free(text);
    if (status == VELKOR_ERROR_VOCABULARY) {
        fprintf(stderr, "%s:%lu: %s\n", argv[1], (unsigned long)error.line, error.reason);
        return 2;
    }
    translator = status == VELKOR_OK ? velkor_translator_new_with_vocabulary(
                     vocabulary, back ? VELKOR_VELKOR_TO_ENGLISH : VELKOR_ENGLISH_TO_VELKOR)
                                     : NULL;
    /* The translator holds the vocabulary now. */
    velkor_vocabulary_free(vocabulary);
    room = velkor_output_bound(translator, sizeof piece);
    translated = translator != NULL ? malloc(room) : NULL;
    if (translated == NULL) {
        fputs("own_vocabulary: out of memory\n", stderr);
        velkor_translator_free(translator);
        return 1;
    }
    while ((n = fread(piece, 1, sizeof piece, stdin)) > 0) {
        velkor_feed(translator, piece, n, translated, room, &written);
        fwrite(translated, 1, written, stdout);
    }
    velkor_finish(translator, translated, room, &written);
    fwrite(translated, 1, written, stdout);
    free(translated);
    velkor_translator_free(translator);
    return ferror(stdin) || fflush(stdout) != 0 ? 1 : 0;
}
