/*
 * Feeds the input through the converter on the calling thread alone, with one buffer for text read
 * and one for its translation, both used again each round until a read gives nothing or the
 * delivery refuses.
 */
#include "filter/translate_pieces.hpp"

#include "platform/aligned_buffer.hpp"

#include <cstddef>

namespace velkor::filter {

namespace {

// As velkor reads: pieces of this size keep both buffers in the second-level cache.
constexpr std::size_t read_size = std::size_t{1} << 18;

}  // namespace

void translate_pieces(platform::input_file& input, translator& converter,
                      const std::function<bool(std::string_view)>& deliver)
{
    const platform::aligned_buffer piece = platform::make_aligned_buffer(read_size);
    const std::size_t room = converter.output_bound(read_size);
    const platform::aligned_buffer translated = platform::make_aligned_buffer(room);
    for (;;) {
        const std::size_t n = input.read(piece.get(), read_size);
        const std::size_t size = n == 0 ? converter.finish(translated.get(), room)
                                        : converter.feed({piece.get(), n}, translated.get(), room);
        // The delivery comes first in this test, so that what finish() wrote when n is 0 still
        // goes out before the return.
        if (!deliver({translated.get(), size}) || n == 0)
            return;
    }
}

}  // namespace velkor::filter
