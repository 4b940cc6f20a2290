/* A caller of velkor.h written in C99, so that the tests prove the header serves C. */
#ifndef VELKOR_TEST_C_CALLER_H
#define VELKOR_TEST_C_CALLER_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Translates `text` to Velkor under the pipeline rules, streaming it a byte at a time, into `out` (NUL
 * terminated). Returns 0, or -1 when a call failed or `out` is too small. */
int velkor_c_caller_translate(const char* text, char* out, size_t out_size);

#ifdef __cplusplus
}
#endif

#endif
