/* A C program whose globals bear names that a library's internals might well have. Linked against the static
 * libvelkor it must link and run: every global symbol there is velkor_ or in namespace velkor. */
#include <velkor/velkor.h>

#include <stdio.h>

const char* keywords[3] = {"girl", "mad", "friends"};
size_t table[3] = {4, 3, 7};
int index[3] = {2, 0, 1};

int main(void)
{
    for (int k = 0; k < 3; ++k) {
        char* out = velkor_translate(VELKOR_ENGLISH_TO_VELKOR, VELKOR_RULES_PIPELINE, keywords[index[k]],
                                     table[index[k]], NULL);
        if (out == NULL || puts(out) < 0)
            return 1;
        velkor_free(out);
    }
    return 0;
}
