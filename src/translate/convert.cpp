#include "translate/convert.hpp"

#include "platform/screen.hpp"
#include "translate/banner.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

int dump_flag = 0;
int trans_flag = 0;
velkor::platform::input_file infile;
velkor::platform::output_file outfile;

namespace {

using velkor::platform::screen;

// Input is read in pieces of this size, or less when less is waiting (a pipe), so memory stays flat.
constexpr std::size_t read_size = std::size_t{1} << 18;

// The kernel copies into and out of a buffer on a cache line's start about twice as fast as into one 16 bytes
// past it, where a large std::vector lands.
constexpr std::align_val_t buffer_alignment{64};

struct aligned_delete {
    void operator()(char* p) const { ::operator delete[](p, buffer_alignment); }
};
using buffer = std::unique_ptr<char[], aligned_delete>;

buffer make_buffer(std::size_t size)
{
    return buffer(static_cast<char*>(::operator new[](size, buffer_alignment)));
}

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
    const buffer piece = make_buffer(read_size);
    const std::size_t room = converter.output_bound(read_size);
    const buffer translated = make_buffer(room);
    std::size_t n = 0;
    while ((n = infile.read(piece.get(), read_size)) != 0)
        deliver({translated.get(), converter.feed({piece.get(), n}, translated.get(), room)});
    deliver({translated.get(), converter.finish(translated.get(), room)});

    infile.close();
    outfile.close();
    if (infile.failed())
        report_file_error("\nError reading file ", infile.name());
    if (outfile.failed())
        report_file_error("\nError writing file ", outfile.name());
    screen.text("\n Conversion complete! \n");
}
