// velkor-filter: velkor's translator as a filter, from files or standard input to standard output.

#include "filter/diagnostics.hpp"
#include "filter/options.hpp"
#include "filter/texts.hpp"
#include "filter/translate_files.hpp"
#include "platform/process.hpp"

#include <cstdlib>

using namespace velkor::filter;

int main(int argc, char** argv)
{
    velkor::platform::program_name = program_name;
    velkor::platform::claim_standard_descriptors();
    const options scanned = scan_options(argc, argv);
    int status = EXIT_SUCCESS;
    switch (scanned.act) {
    case action::translate:
        status = translate_files(scanned.files, scanned.from, scanned.rules);
        break;
    case action::list:
        print_list();
        break;
    case action::help:
        print_help();
        break;
    case action::version:
        print_version();
        break;
    case action::usage_error:
        report_usage_error();
        status = 2;
        break;
    }
    return velkor::platform::finish_process(status);
}
