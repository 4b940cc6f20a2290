// velkor-filter: velkor's translator as a filter, from files or standard input to standard output.

#include "diagnostics.hpp"
#include "options.hpp"
#include "platform/console.hpp"
#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "progress_meter.hpp"
#include "texts.hpp"
#include "translate_files.hpp"
#include "vocabulary_file.hpp"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace velkor::filter;

namespace {

int translate_with_progress(const options& scanned, const velkor::vocabulary* words)
{
    progress_meter meter(
        regular_total(scanned.files), velkor::platform::is_terminal(velkor::platform::standard_error),
        [](std::string_view text) { velkor::platform::write_all(velkor::platform::standard_error, text); });
    const velkor::platform::messages_around messages(meter);
    const int status = translate_files(scanned.files, scanned.from, scanned.rules, scanned.jobs, words, &meter);
    meter.finish();
    return status;
}

// Does what the command line asks; returns the exit status.
int run(int argc, char** argv)
{
    const options scanned = scan_options(argc, argv);
    // A vocabulary file is read whole before anything is translated, and a bad one stops everything.
    std::optional<velkor::vocabulary> words;
    const bool uses_words = scanned.act == action::translate || scanned.act == action::list;
    if (uses_words && scanned.vocabulary != nullptr) {
        words = load_vocabulary(scanned.vocabulary);
        if (!words)
            return 2;
    }
    const velkor::vocabulary* const chosen = words ? &*words : nullptr;
    switch (scanned.act) {
    case action::translate:
        if (scanned.progress)
            return translate_with_progress(scanned, chosen);
        return translate_files(scanned.files, scanned.from, scanned.rules, scanned.jobs, chosen);
    case action::list:
        print_list(chosen);
        break;
    case action::help:
        print_help();
        break;
    case action::version:
        print_version();
        break;
    case action::usage_error:
        report_usage_error();
        return 2;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
    velkor::platform::program_name = program_name;
    // Which bytes of a file name are printable characters, for the messages that show it; where the locale
    // cannot be set, the C locale's ASCII stays.
    static_cast<void>(std::setlocale(LC_CTYPE, ""));
    return velkor::platform::run_process(run, argc, argv);
}
