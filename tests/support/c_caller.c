/*
 * Streams a NUL-terminated string through the C interface one byte per feed, gathering what each
 * call gives from a scratch block into the caller's buffer.
 */
#include "support/c_caller.h"

#include <velkor/velkor.h>

#include <stdlib.h>
#include <string.h>

int velkor_c_caller_translate(const char* text, char* out, size_t out_size)
{
    velkor_translator* t = velkor_translator_new(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE);
    size_t room = velkor_output_bound(t, 1);
    char* piece = malloc(room);
    size_t used = 0;
    size_t written = 0;
    size_t k;
    int result = -1;
    if (t == NULL || piece == NULL)
        goto done;
    for (k = 0; text[k] != '\0'; ++k) {
        /* Equality fails too, because one byte stays kept for the closing NUL: with an out_size of
           8, seven bytes of translation fit and eight do not. */
        if (velkor_feed(t, text + k, 1, piece, room, &written) != VELKOR_OK || used + written >= out_size)
            goto done;
        memcpy(out + used, piece, written);
        used += written;
    }
    if (velkor_finish(t, piece, room, &written) != VELKOR_OK || used + written >= out_size)
        goto done;
    memcpy(out + used, piece, written);
    out[used + written] = '\0';
    result = 0;
done:
    free(piece);
    velkor_translator_free(t);
    return result;
}
