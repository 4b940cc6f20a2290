#include "filter/options.hpp"

#include <getopt.h>

namespace velkor::filter {

namespace {

constexpr option long_options[] = {
    {"to-english", no_argument, nullptr, 'n'}, {"classic", no_argument, nullptr, 'c'},
    {"list", no_argument, nullptr, 'l'},       {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},    {nullptr, 0, nullptr, 0},
};

// getopt_long names the program by argv[0] in its messages; a path such as build/velkor-filter would
// make them differ from every other diagnostic.
char message_name[] = "velkor-filter";

}  // namespace

options scan_options(int argc, char** argv)
{
    options scanned;
    argv[0] = message_name;
    for (;;) {
        const int option = ::getopt_long(argc, argv, "nclhV", long_options, nullptr);
        switch (option) {
        case -1:
            scanned.files.assign(argv + optind, argv + argc);
            return scanned;
        case 'n':
            scanned.from = direction::velkor_to_english;
            break;
        case 'c':
            scanned.rules = velkor::rules::classic;
            break;
        case 'l':
            scanned.act = action::list;
            break;
        case 'h':
            scanned.act = action::help;
            return scanned;
        case 'V':
            scanned.act = action::version;
            return scanned;
        default:
            scanned.act = action::usage_error;
            return scanned;
        }
    }
}

}  // namespace velkor::filter
