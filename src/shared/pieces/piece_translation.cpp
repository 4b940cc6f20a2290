#include "pieces/piece_translation.hpp"

#include "pieces/piece_handoff.hpp"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace velkor {

namespace {

// Pieces of this size keep both buffers in the second-level cache.
constexpr std::size_t read_size = std::size_t{1} << 18;

// A regular file of at most this size is translated by the calling thread alone: the reader's and the
// writer's threads would cost more to start, and their four buffers more fresh pages to fault in (each fault
// about as long as translating 4 KB), than overlapping saves.
constexpr std::int64_t in_turn_most = std::int64_t{2} << 20;

// The calling thread alone reads pieces of this size, into the start of the first pair, so that it touches a
// quarter of their pages.
constexpr std::size_t in_turn_read_size = std::size_t{1} << 16;

bool core_to_spare()
{
    static const bool spare = std::thread::hardware_concurrency() >= 2;
    return spare;
}

void join(std::thread& writer, std::thread& reader)
{
    writer.join();
    if (reader.joinable())
        reader.join();
}

}  // namespace

piece_translation::piece_translation(direction from, velkor::rules rules, const vocabulary* words)
    : converter_(make_translator(from, rules, words)), room_(converter_.output_bound(read_size)),
      end_room_(converter_.output_bound(0)), pieces_{platform::make_aligned_buffer(read_size)},
      translations_{platform::make_aligned_buffer(room_ + end_room_)}
{}

bool piece_translation::take_second_buffers()
{
    if (pieces_[1] && translations_[1])
        return true;
    platform::aligned_buffer piece = platform::try_make_aligned_buffer(read_size);
    platform::aligned_buffer translation = platform::try_make_aligned_buffer(room_ + end_room_);
    if (!piece || !translation)
        return false;
    pieces_[1] = std::move(piece);
    translations_[1] = std::move(translation);
    return true;
}

piece_translation::read_piece piece_translation::read_next(const platform::input_file& input, char* into,
                                                           std::size_t size)
{
    const long n = input.read_unrecorded(into, size);
    return {into, n, n < 0 ? errno : 0};
}

// An error ends the text as the input's end does, and becomes the input's own only here, in the order of the
// pieces, so that an error read ahead of a piece whose delivery fails is never reported.
piece_translation::translated_piece piece_translation::translate(platform::input_file& input, const read_piece& piece,
                                                                 char* into)
{
    if (piece.size < 0)
        input.fail(piece.error);
    if (piece.size <= 0)
        return {into, converter_.finish(into, end_room_), true};
    return {into, converter_.feed({piece.bytes, static_cast<std::size_t>(piece.size)}, into, room_), false};
}

// The CPUs are counted (a file read from the system) only when there is something to overlap.
void piece_translation::run(platform::input_file& input, const std::function<bool(std::string_view)>& deliver)
{
    const std::int64_t size = input.regular_size();
    const bool small_file = size >= 0 && size - input.position() <= in_turn_most;
    if (small_file || !core_to_spare() || !run_overlapped(input, deliver))
        run_in_turn(input, deliver);
}

// A regular file is read on before a piece is delivered, so that where the text ends cleanly, its end goes out
// with the last piece in one delivery: a small file costs one write. Anything else is delivered as it comes.
void piece_translation::run_in_turn(platform::input_file& input, const std::function<bool(std::string_view)>& deliver)
{
    const bool reads_on = input.regular_size() >= 0;
    char* const into = translations_[0].get();
    read_piece piece = read_next(input, pieces_[0].get(), in_turn_read_size);
    for (;;) {
        translated_piece translated = translate(input, piece, into);
        if (reads_on && !translated.last) {
            piece = read_next(input, pieces_[0].get(), in_turn_read_size);
            if (piece.size == 0)
                translated = {into, translated.size + translate(input, piece, into + translated.size).size, true};
        }
        if (!deliver({translated.bytes, translated.size}) || translated.last)
            return;
        if (!reads_on)
            piece = read_next(input, pieces_[0].get(), in_turn_read_size);
    }
}

// This thread translates; a writer delivers each translation while the next is made, and for a regular file
// a reader reads the next piece meanwhile. Only a regular file is read ahead: a pipe or a terminal may keep
// a reader waiting for good after the delivery has failed. False, having read nothing, when the system will
// not start a thread or give the second pair of buffers.
bool piece_translation::run_overlapped(platform::input_file& input,
                                       const std::function<bool(std::string_view)>& deliver)
{
    if (!take_second_buffers())
        return false;
    piece_handoff<char*> free_pieces;
    piece_handoff<char*> free_translations;
    piece_handoff<read_piece> read;
    piece_handoff<translated_piece> translated;
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        free_pieces.put(pieces_[k].get());
        free_translations.put(translations_[k].get());
    }
    const auto stop = [&] {
        free_pieces.close();
        free_translations.close();
        read.close();
        translated.close();
    };
    std::exception_ptr delivery_error;
    const auto write = [&] {
        try {
            for (std::optional<translated_piece> piece; (piece = translated.take());) {
                if (!deliver({piece->bytes, piece->size}) || piece->last)
                    break;
                free_translations.put(piece->bytes);
            }
        } catch (...) {
            delivery_error = std::current_exception();
        }
        stop();
    };
    const auto read_ahead = [&] {
        for (std::optional<char*> into; (into = free_pieces.take());) {
            const read_piece piece = read_next(input, *into, read_size);
            read.put(piece);
            if (piece.size <= 0)
                return;
        }
    };
    const bool reads_ahead = input.regular_size() >= 0;
    std::thread writer;
    std::thread reader;
    try {
        writer = std::thread(write);
        if (reads_ahead)
            reader = std::thread(read_ahead);
    } catch (const std::system_error&) {
        stop();
        if (writer.joinable())
            writer.join();
        return false;
    }

    try {
        for (;;) {
            std::optional<read_piece> piece;
            if (reads_ahead) {
                piece = read.take();
            } else if (const std::optional<char*> into = free_pieces.take()) {
                piece = read_next(input, *into, read_size);
            }
            const std::optional<char*> into = piece ? free_translations.take() : std::nullopt;
            if (!into)
                break;
            const translated_piece translation = translate(input, *piece, *into);
            free_pieces.put(piece->bytes);
            translated.put(translation);
            if (translation.last)
                break;
        }
    } catch (...) {
        stop();
        join(writer, reader);
        throw;
    }
    // The writer stops everything once it has delivered the last piece or failed.
    join(writer, reader);
    if (delivery_error)
        std::rethrow_exception(delivery_error);
    return true;
}

}  // namespace velkor
