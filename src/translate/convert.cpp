#include "translate/convert.hpp"

#include "platform/aligned_buffer.hpp"
#include "platform/screen.hpp"
#include "translate/banner.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <memory>
#include <string_view>

int dump_flag = dump_to_file;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::screen;
using velkor::platform::warn;

// Input is read in pieces of this size, or less when less is waiting (a pipe), so memory stays flat.
constexpr std::size_t read_size = std::size_t{1} << 18;

struct conversion_memory {
    explicit conversion_memory(velkor::direction from)
        : converter(from, velkor::rules::classic), room(converter.output_bound(read_size)),
          piece(velkor::platform::make_aligned_buffer(read_size)),
          translated(velkor::platform::make_aligned_buffer(room))
    {}

    velkor::translator converter;
    std::size_t room;
    velkor::platform::aligned_buffer piece;
    velkor::platform::aligned_buffer translated;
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
    char* const piece = memory->piece.get();
    char* const translated = memory->translated.get();
    const std::size_t room = memory->room;
    while (destination_left()) {
        const std::size_t n = infile.read(piece, read_size);
        if (n == 0) {
            deliver({translated, converter.finish(translated, room)});
            break;
        }
        deliver({translated, converter.feed({piece, n}, translated, room)});
    }

    infile.close();
    outfile.close();
    if (infile.failed())
        warn("Error reading file ", infile.name());
    if (outfile.failed())
        warn("Error writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
