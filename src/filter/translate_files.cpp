#include "filter/translate_files.hpp"

#include "filter/diagnostics.hpp"
#include "filter/translate_pieces.hpp"
#include "platform/input_file.hpp"
#include "platform/screen.hpp"

#include <string_view>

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
        // Reading the file that standard output appends to would feed the translation its own output.
        if (input.is_standard_output()) {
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
