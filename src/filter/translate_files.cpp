#include "filter/translate_files.hpp"

#include "filter/diagnostics.hpp"
#include "platform/input_file.hpp"
#include "platform/screen.hpp"
#include "translate/translate_pieces.hpp"

#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor::filter {

namespace {

using platform::screen;

bool deliver(std::string_view translated)
{
    screen.data(translated);
    screen.flush();
    return !screen.failed();
}

}  // namespace

int translate_files(const std::vector<const char*>& files, direction from, velkor::rules rules)
{
    // Reading the regular file that standard output appends to would feed the translation its own output.
    struct stat output {};
    const bool output_is_file = ::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode);

    translator converter(from, rules);
    platform::input_file input;
    const std::vector<const char*> standard_input_only{"-"};
    int status = 0;
    for (const char* name : files.empty() ? standard_input_only : files) {
        if (std::string_view(name) == "-") {
            input.open_standard_input();
        } else if (!input.open(name)) {
            report_error(name, input.error());
            status = 1;
            continue;
        }
        if (output_is_file && input.is_same_file(output)) {
            report(name, "input file is output file");
            status = 1;
            continue;
        }
        translate_pieces(input, converter, deliver);
        input.close();
        if (input.failed()) {
            report_error(name, input.error());
            status = 1;
        }
        if (screen.failed())
            break;
    }
    return status;
}

}  // namespace velkor::filter
