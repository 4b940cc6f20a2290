#pragma once

// The short usage note shown when velkor is run without arguments.
void print_usage();

// The option summary of -h and -?.
void print_help();

// The version and vocabulary size of -i.
void print_info();

// The whole vocabulary, a page at a time with a key wait between pages (-l).
void list_translations();

// A note on the author with contact details, then a key wait (-a).
void about_vesk();
