#pragma once

#include "platform/input_file.hpp"
#include "platform/output_file.hpp"
#include "translate/word_converter.hpp"

#include <vector>

// Where the translation goes: 0 the output file only, 1 the output file and the screen, 2 the screen only.
extern int dump_flag;
// The direction: 0 English to Velkor, 1 Velkor to English.
extern int trans_flag;

// Opened by main; read, written and closed by convert. outfile stays closed when dump_flag is 2 or when the
// output file could not be opened.
extern velkor::platform::input_file infile;
extern velkor::platform::output_file outfile;

// One translation of infile, in the direction trans_flag chooses.
class conversion {
public:
    // Takes all the memory the translation needs, so that running out of it (std::bad_alloc) happens before
    // the output file is opened and emptied.
    conversion();

    // Shows the banner, translates all of infile to the destinations dump_flag chooses, closes both files and
    // reports that it has finished, after any read or write error.
    void run();

private:
    velkor::word_converter converter_;
    std::vector<char> piece_;
    std::vector<char> translated_;
};
