#include "support/convert_in_pieces.hpp"

#include "translate/word_converter.hpp"

#include <algorithm>

namespace velkor::test {

std::string convert_in_pieces(std::string_view text, direction from, std::span<const std::size_t> lengths)
{
    const bool cut = std::any_of(lengths.begin(), lengths.end(), [](std::size_t n) { return n > 0; });
    word_converter converter(from);
    std::string whole;
    std::string piece;
    for (std::size_t k = 0; !text.empty(); ++k) {
        const std::size_t n = cut ? std::min(lengths[k % lengths.size()], text.size()) : text.size();
        piece.clear();
        converter.feed(text.substr(0, n), piece);
        whole += piece;
        text.remove_prefix(n);
    }
    piece.clear();
    converter.finish(piece);
    return whole + piece;
}

}  // namespace velkor::test
