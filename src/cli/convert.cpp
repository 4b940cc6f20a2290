#include "convert.hpp"

#include "banner.hpp"
#include "pieces/piece_translation.hpp"
#include "platform/screen.hpp"

#include <memory>
#include <string_view>

int dump_flag = dump_to_file;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::report_on_screen;
using velkor::platform::screen;

std::unique_ptr<velkor::piece_translation> translation;

// Sends one piece of translation to its destinations. The screen is flushed at once, so that what has been
// read is shown before the next read waits for more.
void deliver(std::string_view translated)
{
    if (dump_flag != dump_to_screen)
        outfile.write(translated);
    if (dump_flag != dump_to_file) {
        screen.data(translated);
        screen.flush();
    }
}

// Whether the translation still has somewhere to go. When it has not, reading on is pointless, and an endless
// input would never be left.
bool destination_left()
{
    const bool to_file = dump_flag != dump_to_screen && outfile.is_open() && !outfile.failed();
    const bool to_screen = dump_flag != dump_to_file && !screen.failed();
    return to_file || to_screen;
}

}  // namespace

void reserve_conversion_memory()
{
    translation = std::make_unique<velkor::piece_translation>(trans_flag == 0 ? velkor::direction::english_to_velkor
                                                                              : velkor::direction::velkor_to_english,
                                                              velkor::rules::classic);
}

void convert()
{
    if (!translation)
        reserve_conversion_memory();
    velkor::print_banner();
    screen.text("\n Starting conversion....\n");
    screen.flush();

    if (destination_left()) {
        translation->run(infile, [](std::string_view translated) {
            deliver(translated);
            return destination_left();
        });
    }

    infile.close();
    outfile.close();
    if (infile.failed())
        report_on_screen("Error reading file ", infile.name());
    if (outfile.failed())
        report_on_screen("Error writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
