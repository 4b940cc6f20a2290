#include "support/convert_in_pieces.hpp"

#include "translate/word_converter.hpp"

#include <algorithm>
#include <memory>

namespace velkor::test {

namespace {

// Collects what the converter writes through one of its two ways of writing.
class collector {
public:
    collector(direction from, converter_api api) : converter_(from), api_(api) {}

    void feed(std::string_view piece)
    {
        if (api_ == converter_api::string) {
            converter_.feed(piece, whole_);
            return;
        }
        const std::unique_ptr<char[]> out(new char[converter_.output_bound(piece.size())]);
        whole_.append(out.get(), converter_.feed(piece, out.get()));
    }

    std::string finish()
    {
        if (api_ == converter_api::string) {
            converter_.finish(whole_);
        } else {
            const std::unique_ptr<char[]> out(new char[converter_.output_bound(0)]);
            whole_.append(out.get(), converter_.finish(out.get()));
        }
        return whole_;
    }

private:
    word_converter converter_;
    converter_api api_;
    std::string whole_;
};

}  // namespace

std::string convert_in_pieces(std::string_view text, direction from, std::span<const std::size_t> lengths,
                              converter_api api)
{
    const bool cut = std::any_of(lengths.begin(), lengths.end(), [](std::size_t n) { return n > 0; });
    collector converted(from, api);
    for (std::size_t k = 0; !text.empty(); ++k) {
        const std::size_t n = cut ? std::min(lengths[k % lengths.size()], text.size()) : text.size();
        const std::unique_ptr<char[]> piece(new char[n]);
        std::copy_n(text.data(), n, piece.get());
        converted.feed({piece.get(), n});
        text.remove_prefix(n);
    }
    return converted.finish();
}

}  // namespace velkor::test
