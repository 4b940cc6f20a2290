#include "translate/convert.hpp"

#include "platform/screen.hpp"
#include "translate/banner.hpp"
#include "translate/translate_pieces.hpp"

#include <velkor/velkor.hpp>

#include <string>
#include <string_view>

int dump_flag = 0;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::screen;

// Sends one piece of translation to its destinations. The screen is flushed at once, so that what has been
// read is shown before the next read waits for more.
void deliver(std::string_view translated)
{
    if (dump_flag != 2)
        outfile.write(translated);
    if (dump_flag != 0) {
        screen.data(translated);
        screen.flush();
    }
}

void report_file_error(const char* what, const std::string& name)
{
    screen.text(what);
    screen.data(name);
    screen.text("\n");
}

}  // namespace

void convert()
{
    velkor::print_banner();
    screen.text("\n Starting conversion....\n");
    screen.flush();

    velkor::translator converter(trans_flag == 0 ? velkor::direction::english_to_velkor
                                                 : velkor::direction::velkor_to_english,
                                 velkor::rules::classic);
    velkor::translate_pieces(infile, converter, [](std::string_view translated) {
        deliver(translated);
        return true;
    });

    infile.close();
    outfile.close();
    if (infile.failed())
        report_file_error("\nError reading file ", infile.name());
    if (outfile.failed())
        report_file_error("\nError writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
