// velkor: translates English text into Velkor slang, word by word, or back.

#include "convert.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "platform/screen.hpp"
#include "screens.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

using velkor::platform::exit_process;
using velkor::platform::report_on_screen;
using velkor::platform::screen;

namespace {

enum class action { help, info, list, to_english, about, dump };

// An option, by the letters after the dash that choose it. The scan for the input's name and the option's
// action both read whether it ends the program.
struct option {
    std::string_view letters;
    action what;
    bool ends_the_program;
};

constexpr option options[] = {
    {"hH?", action::help, true},       {"iI", action::info, true},   {"lL", action::list, true},
    {"nN", action::to_english, false}, {"aA", action::about, false}, {"d", action::dump, false},
};

// The option of `letter`, or null when there is none.
const option* option_for(unsigned char letter)
{
    for (const option& o : options) {
        if (o.letters.find(static_cast<char>(letter)) != std::string_view::npos)
            return &o;
    }
    return nullptr;
}

// Acts on the option whose letter follows the dash; an option that ends the program does not return.
void act_on_option(unsigned char letter)
{
    const option* const known = option_for(letter);
    if (known == nullptr) {
        screen.text("\n Very appy polly loggy, o droog, but option -");
        // The byte as given, NUL included: it is the user's, not ours to re-encode.
        screen.data(std::string(1, static_cast<char>(letter)));
        screen.text(" does not exist!");
        return;
    }
    switch (known->what) {
    case action::help:
        print_help();
        break;
    case action::info:
        print_info();
        break;
    case action::list:
        list_translations();
        break;
    case action::to_english:
        trans_flag = 1;
        screen.text("\n Translating from VELKOR to ENGLISH \n");
        break;
    case action::about:
        about_vesk();
        break;
    case action::dump:
        dump_flag = dump_to_file_and_screen;
        break;
    }
    if (known->ends_the_program)
        exit_process(EXIT_SUCCESS);
}

// Opens `input` and `output` (null: the screen only) and translates. Returns the exit status.
int translate_files(const char* input, const char* output)
{
    const bool opened = infile.open(input);
    if (output == nullptr) {
        screen.text("\nNo outfile specified - outputting to screen.\n");
        dump_flag = dump_to_screen;
    }
    if (!opened) {
        report_on_screen("Can't open file ", input, " for input");
        return EXIT_FAILURE;
    }
    reserve_conversion_memory();
    bool output_refused = false;
    if (output != nullptr && !outfile.open(output, infile)) {
        report_on_screen("Error opening file ", output, " for output");
        output_refused = true;
    }
    convert();
    return output_refused || infile.failed() || outfile.failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

// The input's name as the loop in run() will find it, or null when an option ends the program before it.
const char* input_name(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return argv[i];
        if (const option* const o = option_for(static_cast<unsigned char>(argv[i][1]));
            o != nullptr && o->ends_the_program)
            return nullptr;
    }
    return nullptr;
}

// Whether `name` is the regular file standard output writes to. Whatever the destination, the banner and the
// messages would land in the input, and be read and translated again; so it is checked before an option has
// printed anything.
bool is_standard_output(const char* name)
{
    velkor::platform::file_identity identity;
    return name != nullptr && velkor::platform::identify(name, identity)
        && velkor::platform::is_standard_output(identity);
}

int run(int argc, char** argv)
{
    if (argc <= 1) {
        print_usage();
        return EXIT_SUCCESS;
    }
    if (const char* input = input_name(argc, argv); is_standard_output(input)) {
        velkor::platform::report_error({input, ": input file is standard output"});
        return EXIT_FAILURE;
    }
    // Options act as they are met; the first argument without a dash names the input, and nothing after
    // the output's name is looked at.
    for (int i = 1; i < argc; ++i) {
        const char* cp = argv[i];
        if (cp[0] != '-')
            return translate_files(cp, i + 1 < argc ? argv[i + 1] : nullptr);
        act_on_option(static_cast<unsigned char>(cp[1]));
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
    return velkor::platform::run_process(run, argc, argv);
}
