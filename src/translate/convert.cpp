#include "translate/convert.hpp"

#include "platform/screen.hpp"
#include "translate/banner.hpp"

#include <velkor/velkor.hpp>

#include <memory>
#include <string_view>
#include <vector>

int dump_flag = dump_to_file;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::screen;
using velkor::platform::warn;

// Input is read in pieces of this size, or less when less is waiting (a pipe), so memory stays flat.
constexpr std::size_t read_size = 1 << 17;

struct conversion_memory {
    explicit conversion_memory(velkor::direction from)
        : converter(from, velkor::rules::classic), piece(read_size), translated(converter.output_bound(read_size))
    {}

    velkor::translator converter;
    std::vector<char> piece;
    std::vector<char> translated;
};

std::unique_ptr<conversion_memory> memory;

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
    memory = std::make_unique<conversion_memory>(trans_flag == 0 ? velkor::direction::english_to_velkor
                                                                 : velkor::direction::velkor_to_english);
}

void convert()
{
    if (!memory)
        reserve_conversion_memory();
    velkor::print_banner();
    screen.text("\n Starting conversion....\n");
    screen.flush();

    velkor::translator& converter = memory->converter;
    std::vector<char>& piece = memory->piece;
    std::vector<char>& translated = memory->translated;
    while (destination_left()) {
        const std::size_t n = infile.read(piece.data(), piece.size());
        const std::size_t size = n == 0 ? converter.finish(translated.data(), translated.size())
                                        : converter.feed({piece.data(), n}, translated.data(), translated.size());
        deliver({translated.data(), size});
        if (n == 0)
            break;
    }

    infile.close();
    outfile.close();
    if (infile.failed())
        warn("Error reading file ", infile.name());
    if (outfile.failed())
        warn("Error writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
