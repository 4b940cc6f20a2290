#pragma once

#include "platform/input_file.hpp"
#include "platform/output_file.hpp"

// Where the translation goes, one of the dump_to_ values below.
extern int dump_flag;
inline constexpr int dump_to_file = 0;
inline constexpr int dump_to_file_and_screen = 1;
inline constexpr int dump_to_screen = 2;
// The direction: 0 English to Velkor, 1 Velkor to English.
extern int trans_flag;

// Opened by main; read, written and closed by convert. outfile stays closed when dump_flag is dump_to_screen or when
// the output file could not be opened.
extern velkor::platform::input_file infile;
extern velkor::platform::output_file outfile;

// Takes the memory convert() needs. main calls it before the output file is opened and emptied, so that
// running out of memory (std::bad_alloc) leaves that file as it was.
void reserve_conversion_memory();

// Shows the banner, translates all of infile to the destinations dump_flag chooses, closes both files and
// reports that it has finished, after any read or write error.
void convert();
