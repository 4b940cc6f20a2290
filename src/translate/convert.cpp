#include "translate/convert.hpp"

#include "platform/screen.hpp"
#include "translate/banner.hpp"

#include <string>
#include <string_view>

int dump_flag = 0;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::screen;

// Input is read in pieces of this size, or less when less is waiting (a pipe), so memory stays flat.
constexpr std::size_t read_size = 1 << 17;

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

// Whether the translation still has somewhere to go. When it has not, reading on is pointless, and an endless
// input would never be left.
bool destination_left()
{
    const bool to_file = dump_flag != 2 && outfile.is_open() && !outfile.failed();
    const bool to_screen = dump_flag != 0 && !screen.failed();
    return to_file || to_screen;
}

void report_file_error(const char* what, const std::string& name)
{
    screen.text(what);
    screen.name(name);
    screen.text("\n");
}

}  // namespace

conversion::conversion()
    : converter_(trans_flag == 0 ? velkor::direction::english_to_velkor : velkor::direction::velkor_to_english),
      piece_(read_size), translated_(converter_.output_bound(read_size))
{}

void conversion::run()
{
    velkor::print_banner();
    screen.text("\n Starting conversion....\n");
    screen.flush();

    while (destination_left()) {
        const std::size_t n = infile.read(piece_.data(), piece_.size());
        char* const end
            = n == 0 ? converter_.finish(translated_.data()) : converter_.feed({piece_.data(), n}, translated_.data());
        deliver({translated_.data(), static_cast<std::size_t>(end - translated_.data())});
        if (n == 0)
            break;
    }

    infile.close();
    outfile.close();
    if (infile.failed())
        report_file_error("\nError reading file ", infile.name());
    if (outfile.failed())
        report_file_error("\nError writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
