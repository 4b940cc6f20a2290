/*
 * Translates a text, cut into pieces, by one of three routes and returns the joined result. The
 * collector holds both a word converter and a translator, and its api value picks the one that
 * gets the text. feed_in_pieces() feeds the pieces in order and calls finish() once after the
 * last, even for an empty text. Output gathers in whole_, appended by the translator itself or
 * copied there by write().
 */
#include "support/convert_in_pieces.hpp"

#include "api/modes.hpp"
#include "engine/word_converter.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace velkor::test {

namespace {

// Collects what one of the converter's ways of writing gives.
class collector {
public:
    collector(engine::word_converter engine, translator api_translator, converter_api api)
        : engine_(std::move(engine)), translator_(std::move(api_translator)), api_(api)
    {}

    void feed(std::string_view piece)
    {
        switch (api_) {
        case converter_api::engine:
            // The engine gives back the end of what it wrote, so the start is subtracted to get
            // the count that write() expects; the translator's call below gives the count itself.
            write(engine_.output_bound(piece.size()),
                  [&](char* out, std::size_t) { return engine_.feed(piece, out) - out; });
            return;
        case converter_api::c_api:
            write(translator_.output_bound(piece.size()),
                  [&](char* out, std::size_t room) { return translator_.feed(piece, out, room); });
            return;
        case converter_api::cpp_string:
            translator_.feed(piece, whole_);
            return;
        }
    }

    std::string finish()
    {
        switch (api_) {
        case converter_api::engine:
            write(engine_.output_bound(0), [&](char* out, std::size_t) { return engine_.finish(out) - out; });
            break;
        case converter_api::c_api:
            write(translator_.output_bound(0),
                  [&](char* out, std::size_t room) { return translator_.finish(out, room); });
            break;
        case converter_api::cpp_string:
            translator_.finish(whole_);
            break;
        }
        return whole_;
    }

private:
    // Lets `translate` write into a heap block of exactly `room` bytes and keeps what it wrote.
    template <class Translate>
    void write(std::size_t room, Translate translate)
    {
        const std::unique_ptr<char[]> out(new char[room]);
        // A negative difference becomes a huge size in this cast, so the check below catches it
        // too, before append() could read outside the block.
        const auto written = static_cast<std::size_t>(translate(out.get(), room));
        if (written > room)
            throw std::logic_error("the converter wrote past its output bound");
        whole_.append(out.get(), written);
    }

    engine::word_converter engine_;
    translator translator_;
    converter_api api_;
    std::string whole_;
};

// Feeds `text` to `converted` in pieces of `lengths`, each a heap block of its own, and finishes it.
std::string feed_in_pieces(std::string_view text, std::span<const std::size_t> lengths, collector& converted)
{
    // Without a length above 0 the loop would feed empty pieces for ever, and an empty list would
    // make the modulo below divide by 0.
    const bool cut = std::any_of(lengths.begin(), lengths.end(), [](std::size_t n) { return n > 0; });
    for (std::size_t k = 0; !text.empty(); ++k) {
        // Lengths 3 and 0 cut a text of 5 bytes into pieces of 3, 0 and 2, the last one clipped to
        // what is left.
        const std::size_t n = cut ? std::min(lengths[k % lengths.size()], text.size()) : text.size();
        // The block is freed at the end of each round, so a converter that kept a pointer into an
        // earlier piece would read freed memory.
        const std::unique_ptr<char[]> piece(new char[n]);
        std::copy_n(text.data(), n, piece.get());
        converted.feed({piece.get(), n});
        text.remove_prefix(n);
    }
    return converted.finish();
}

}  // namespace

std::string convert_in_pieces(std::string_view text, direction from, velkor::rules rules,
                              std::span<const std::size_t> lengths, converter_api api, engine::kernel blocks)
{
    // The casts carry the numeric value across, so the C++ enumerators must have the same values
    // as their C counterparts.
    collector converted(engine::word_converter(api::engine_direction(static_cast<velkor_direction>(from)),
                                               api::engine_rules(static_cast<velkor_rules>(rules)), blocks),
                        translator(from, rules), api);
    return feed_in_pieces(text, lengths, converted);
}

std::string convert_in_pieces(std::string_view text, std::string_view vocabulary_text, direction from,
                              std::span<const std::size_t> lengths, converter_api api, engine::kernel blocks)
{
    collector converted(engine::word_converter(engine::vocabulary::parse(vocabulary_text).words,
                                               api::engine_direction(static_cast<velkor_direction>(from)), blocks),
                        translator(vocabulary::parse(vocabulary_text), from), api);
    return feed_in_pieces(text, lengths, converted);
}

}  // namespace velkor::test
