/* Translates standard input into Velkor, a piece at a time, with libvelkor's streaming C API.
 *
 *   cc translate.c $(pkg-config --cflags --libs velkor) -o translate
 *   echo 'The GIRL said café' | ./translate        (add -n for Velkor to English) */
#include <velkor/velkor.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    const velkor_direction direction
        = argc > 1 && strcmp(argv[1], "-n") == 0 ? VELKOR_VELKOR_TO_ENGLISH : VELKOR_ENGLISH_TO_VELKOR;
    velkor_translator* translator = velkor_translator_new(direction, VELKOR_RULES_PIPELINE);
    static char piece[65536];
    const size_t room = velkor_output_bound(translator, sizeof piece);
    char* translated = malloc(room);
    size_t n;
    size_t written;
    if (translator == NULL || translated == NULL) {
        fputs("translate: out of memory\n", stderr);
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
