/*
 * Writes the program's fixed texts and its word list to standard output through the shared
 * `screen`. The help and version texts join string literals with names and values defined
 * elsewhere, while the list is produced row by row from whichever table is in use. The three
 * functions are independent of each other and can be called in any order. They return nothing and
 * do not check whether the output failed, so a caller that needs to know has to ask
 * `screen.failed()` afterwards.
 */
#include "texts.hpp"

#include "credits/authorship.hpp"
#include "diagnostics.hpp"
#include "installed_copyright.hpp"
#include "platform/screen.hpp"

#include <velkor/velkor.hpp>

#include <string>
#include <string_view>

namespace velkor::filter {

using platform::screen;

void print_help()
{
    // Two numbers here are typed by hand and must follow the code: "up to 8" is `most_workers`,
    // and "4 MiB" is the `4 * chunk_size` in `workers_for`, 4 times 1 MiB.
    screen.data("Usage: velkor-filter [OPTION]... [FILE]...\n"
                "Translate each FILE, or standard input when there is none or FILE is -, from\n"
                "English into Velkor slang, and write only the translation to standard output.\n"
                "\n"
                "  -n, --to-english  translate from Velkor into English\n"
                "  -c, --classic     velkor's rules: the bytes that 'velkor FILE OUT' writes\n"
                "                    into OUT\n"
                "  -f FILE, --vocabulary=FILE\n"
                "                    translate with the pairs of the vocabulary FILE, one\n"
                "                    'from<TAB>to' a line, phrases included, in place of the\n"
                "                    built-in table (see velkor-vocabulary(5)); -n swaps them\n"
                "  -j N, --jobs=N    translate a regular FILE with N threads, up to 8; by\n"
                "                    default one a processor for one of 4 MiB or more, and 1\n"
                "                    for anything else\n"
                "      --progress    show on standard error the bytes done, the rate and, for\n"
                "                    regular files, the percentage and the time left\n"
                "  -l, --list        list the vocabulary, one 'from<TAB>to' pair a line, and\n"
                "                    exit\n"
                "  -h, --help        display this help and exit\n"
                "  -V, --version     output version information and exit\n"
                "\n"
                "A word is a run of ASCII letters and bytes above 0x7F; one holding such a byte\n"
                "passes unchanged. Known words are replaced, in their case: GIRL gives DIZZIKA,\n"
                "Girl Dizzika, girl dizzika. Unknown words and every other byte pass unchanged.\n"
                "\n"
                "Examples:\n"
                "  git log | velkor-filter | less       translate a pipe's text as it comes\n"
                "  velkor-filter notes.txt > notes.vk   translate a file into another\n"
                "  velkor-filter -n notes.vk            translate it back into English\n"
                "\n"
                "Report bugs to: ");
    // The literal before this ends without a newline, so that the address lands on the same line;
    // the "\n" that opens the next literal ends it.
    screen.data(author_email);
    screen.data("\n"
                "velkor home page: <https://velkor.example.org/>\n"
                "Full documentation: man velkor-filter\n");
}

void print_version()
{
    std::string text(program_name);
    text += " (velkor) ";
    text += velkor::version();
    text += "\nCopyright (C) 2026 ";
    text += author_name;
    text += " and the velkor developers.\n"
            "License MIT: <https://opensource.org/license/mit>";
    // The clause is left out when the string is empty. The full stop is added afterwards in both
    // cases, giving "mit>." or "mit>, also in PATH.".
    if (const std::string copyright = installed_copyright(); !copyright.empty())
        text += ", also in " + copyright;
    text += ".\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n"
            "\n"
            "Written by ";
    text += author_name;
    text += ".\n";
    screen.data(text);
}

void print_list(const vocabulary* words)
{
    std::string row;
    // The size and the pairs below must come from the same table, or `k` could run past the end of
    // the shorter one. An empty table prints nothing.
    const std::size_t size = words != nullptr ? words->size() : velkor::vocabulary_size();
    for (std::size_t k = 0; k < size; ++k) {
        const word_pair pair = words != nullptr ? words->pair(k) : velkor::vocabulary_pair(k);
        // `assign` drops the previous row but lets the string reuse its storage. The English word
        // comes first: girl and dizzika give "girl<TAB>dizzika".
        row.assign(pair.english);
        row += '\t';
        row += pair.velkor;
        row += '\n';
        screen.data(row);
    }
}

}  // namespace velkor::filter
