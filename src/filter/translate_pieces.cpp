#include "filter/translate_pieces.hpp"

#include <cstddef>
#include <memory>
#include <new>

namespace velkor::filter {

namespace {

constexpr std::size_t read_size = 1 << 17;
// Cache-line aligned, so that the converter's 64-byte steps never straddle a line.
constexpr std::align_val_t buffer_alignment{64};

struct aligned_delete {
    void operator()(char* bytes) const { ::operator delete[](bytes, buffer_alignment); }
};

using aligned_buffer = std::unique_ptr<char[], aligned_delete>;

aligned_buffer make_buffer(std::size_t size)
{
    return aligned_buffer(static_cast<char*>(::operator new[](size, buffer_alignment)));
}

}  // namespace

void translate_pieces(platform::input_file& input, translator& converter,
                      const std::function<bool(std::string_view)>& deliver)
{
    const aligned_buffer piece = make_buffer(read_size);
    const std::size_t room = converter.output_bound(read_size);
    const aligned_buffer translated = make_buffer(room);
    for (;;) {
        const std::size_t n = input.read(piece.get(), read_size);
        const std::size_t size = n == 0 ? converter.finish(translated.get(), room)
                                        : converter.feed({piece.get(), n}, translated.get(), room);
        if (!deliver({translated.get(), size}) || n == 0)
            return;
    }
}

}  // namespace velkor::filter
