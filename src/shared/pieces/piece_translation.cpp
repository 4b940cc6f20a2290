#include "pieces/piece_translation.hpp"

namespace velkor {

namespace {

// Pieces of this size keep both buffers in the second-level cache.
constexpr std::size_t read_size = std::size_t{1} << 18;

}  // namespace

piece_translation::piece_translation(direction from, velkor::rules rules)
    : converter_(from, rules), room_(converter_.output_bound(read_size)),
      piece_(platform::make_aligned_buffer(read_size)), translated_(platform::make_aligned_buffer(room_))
{}

void piece_translation::run(platform::input_file& input, const std::function<bool(std::string_view)>& deliver)
{
    char* const translated = translated_.get();
    for (;;) {
        const std::size_t n = input.read(piece_.get(), read_size);
        const std::size_t size
            = n == 0 ? converter_.finish(translated, room_) : converter_.feed({piece_.get(), n}, translated, room_);
        if (!deliver({translated, size}) || n == 0)
            return;
    }
}

}  // namespace velkor
