#include "translate_chunks.hpp"

#include "platform/aligned_buffer.hpp"
#include "platform/atomic_wait.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace velkor::filter {

namespace {

// The writer's aim for one write, whatever the chunks' size.
constexpr std::size_t write_size = std::size_t{1} << 20;

// One chunk's translation on its way to the writer. The slots are taken in turn: chunk c goes into slot
// c % slots, on that slot's lap c / slots.
struct slot {
    // The lap whose chunk may be translated into the slot: the writer has written the one before. A worker
    // waits on it, the only one that does.
    std::atomic<unsigned> free_lap{0};
    // One more than the lap whose chunk is translated and waits to be written. The writer waits on it.
    std::atomic<unsigned> ready_laps{0};
    platform::aligned_buffer piece;  // the chunk as read, with the window past it
    platform::aligned_buffer translated;
    std::size_t size = 0;
    bool last = false;       // the file ends in this chunk, or the reading failed there, or it cannot be cut
    bool uncut = false;      // the text holds no place to cut it at the chunk's end: the chunk is not delivered
    int error = 0;           // the read failed, with this errno
    std::int64_t start = 0;  // the file offset where this chunk's text starts
    std::int64_t stop = 0;   // the file offset where the reading of this chunk's text stopped
};

// Each slot holds a chunk as a worker reads it and the room for its translation.
std::size_t pool_bytes(std::size_t slots, std::size_t chunk, const translator& converter)
{
    const std::size_t read = chunk + converter.cut_window();
    return slots * (read + converter.output_bound(read) + converter.output_bound(0));
}

class chunk_pool {
public:
    chunk_pool(platform::input_file& input, const std::function<translator()>& make, unsigned workers,
               std::size_t chunk)
        : input_(input), start_(input.position()), slots_(workers + 2)
    {
        for (unsigned k = 0; k < workers; ++k)
            translators_.push_back(std::make_unique<translator>(make()));
        const translator& any = *translators_.front();
        const std::size_t window = any.cut_window();
        const std::size_t memory = std::min(pool_memory, slots_.size() * pool_memory_per_slot);
        // The largest chunks, up to `chunk`, whose slots fit in `memory`.
        std::size_t fits = window;
        std::size_t too_large = std::max(chunk, window) + 1;
        while (too_large - fits > 1) {
            const std::size_t middle = fits + (too_large - fits) / 2;
            (pool_bytes(slots_.size(), middle, any) <= memory ? fits : too_large) = middle;
        }
        chunk_size_ = fits;
        read_size_ = chunk_size_ + window;
        room_ = any.output_bound(read_size_) + any.output_bound(0);
        for (slot& s : slots_) {
            s.piece = platform::make_aligned_buffer(read_size_);
            s.translated = platform::make_aligned_buffer(room_);
        }
    }

    // Translates with as many of the workers as start; none started, nothing is read.
    chunk_run run(const std::function<bool(std::span<const std::string_view>)>& deliver)
    {
        chunk_run outcome;
        std::vector<std::thread> workers;
        try {
            for (const std::unique_ptr<translator>& converter : translators_)
                workers.emplace_back([this, &converter] { work(*converter); });
        } catch (const std::system_error& refused) {
            // The threads that did start do all the chunks.
            outcome.thread_error = refused.code().value();
        }
        outcome.workers = static_cast<unsigned>(workers.size());
        std::optional<std::int64_t> stop_at;
        if (!workers.empty())
            stop_at = write(deliver);
        outcome.stopped_uncut = stopped_uncut_;
        stop();
        for (std::thread& worker : workers)
            worker.join();
        // Only now that no worker reads: on Windows a read at an offset moves the read position too.
        if (stop_at)
            input_.move_to(*stop_at);
        return outcome;
    }

private:
    // Hands the chunks' translations to `deliver` in order, up to the last chunk, a read error or a refusal,
    // and returns where the text delivered ends, for the read position. The chunks that are ready one after another
    // go together, up to about a write's worth: a write to a file costs much the same for a small piece as
    // for a large one.
    std::int64_t write(const std::function<bool(std::span<const std::string_view>)>& deliver)
    {
        std::vector<std::string_view> pieces;
        std::size_t written = 0;  // the chunks handed on and freed
        for (;;) {
            wait_until_ready(written);
            std::size_t bytes = 0;
            std::size_t chunk = written;
            pieces.clear();
            // A chunk that cannot be cut at its end is not delivered: one translator goes on from its start.
            bool uncut = false;
            for (; chunk == written || (bytes < write_size && is_ready(chunk)); ++chunk) {
                const slot& s = slot_of(chunk);
                uncut = s.uncut;
                if (uncut)
                    break;
                pieces.emplace_back(s.translated.get(), s.size);
                bytes += s.size;
                if (s.last)
                    break;
            }
            const slot& end = slot_of(pieces.size() + written - (uncut ? 0 : 1));
            const std::int64_t stop = uncut ? end.start : end.stop;
            input_.pass_through(static_cast<std::uint64_t>(stop - start_));
            const bool taken = pieces.empty() || deliver(pieces);
            if (!taken || end.last) {
                if (taken && end.error != 0 && !uncut)
                    input_.fail(end.error);
                stopped_uncut_ = taken && uncut;
                return stop;
            }
            for (; written < chunk; ++written) {
                slot& s = slot_of(written);
                s.free_lap.store(lap_of(written) + 1, std::memory_order_release);
                platform::wake_one(s.free_lap);
            }
        }
    }

    slot& slot_of(std::size_t chunk) { return slots_[chunk % slots_.size()]; }
    unsigned lap_of(std::size_t chunk) const { return static_cast<unsigned>(chunk / slots_.size()); }

    bool is_ready(std::size_t chunk)
    {
        return slot_of(chunk).ready_laps.load(std::memory_order_acquire) == lap_of(chunk) + 1;
    }

    void wait_until_ready(std::size_t chunk)
    {
        std::atomic<unsigned>& laps = slot_of(chunk).ready_laps;
        for (unsigned now = laps.load(std::memory_order_acquire); now != lap_of(chunk) + 1;
             now = laps.load(std::memory_order_acquire))
            platform::wait_while_equal(laps, now);
    }

    // Ends the workers: those waiting for a slot give up, and those translating stop at the end of their chunk.
    void stop()
    {
        stopped_.store(true, std::memory_order_release);
        for (slot& s : slots_) {
            s.free_lap.store(no_lap, std::memory_order_release);
            platform::wake_all(s.free_lap);
        }
    }

    void work(translator& converter)
    {
        for (;;) {
            const std::size_t chunk = next_.fetch_add(1, std::memory_order_relaxed);
            slot& s = slot_of(chunk);
            const unsigned lap = lap_of(chunk);
            for (unsigned free = s.free_lap.load(std::memory_order_acquire); free != lap;
                 free = s.free_lap.load(std::memory_order_acquire)) {
                if (stopped_.load(std::memory_order_acquire))
                    return;
                platform::wait_while_equal(s.free_lap, free);
            }
            translate(chunk, converter, s);
            s.ready_laps.store(lap + 1, std::memory_order_release);
            platform::wake_one(s.ready_laps);
        }
    }

    // Reads chunk `chunk` with the window past it into its slot `s`, and translates it from its start to the
    // next chunk's. A read error ends the text where it happened, as it does when one thread reads.
    void translate(std::size_t chunk, translator& converter, slot& s) const
    {
        char* const piece = s.piece.get();
        const std::int64_t start = start_ + static_cast<std::int64_t>(chunk * chunk_size_);
        std::size_t n = 0;
        s.error = 0;
        while (n < read_size_) {
            const long got = input_.read_at(piece + n, read_size_ - n, start + static_cast<std::int64_t>(n));
            if (got < 0)
                s.error = errno;
            if (got <= 0)
                break;
            n += static_cast<std::size_t>(got);
        }
        const bool more = s.error == 0 && n == read_size_;
        // Fewer than a window's bytes past a chunk's start are there only where the text ends. A chunk whose
        // start cannot be cut follows one whose end cannot, which is not delivered, nor anything after it.
        const std::optional<text_cut> from = chunk == 0 ? text_cut{0, false} : converter.cut({piece, n});
        std::size_t end = n;
        s.uncut = false;
        if (s.error == 0 && n > chunk_size_) {
            const std::optional<text_cut> to = converter.cut({piece + chunk_size_, n - chunk_size_});
            s.uncut = !to;
            end = to ? chunk_size_ + to->at : n;
        }
        s.last = (!more && end == n) || s.uncut;
        s.start = start + static_cast<std::int64_t>(from ? std::min(from->at, end) : end);
        s.stop = start + static_cast<std::int64_t>(end);
        if (!from || s.uncut) {
            s.size = 0;
            return;
        }
        const std::size_t begin = std::min(from->at, end);
        if (from->inside_word)
            converter.go_on_inside_word();
        s.size = converter.feed({piece + begin, end - begin}, s.translated.get(), room_);
        s.size += converter.finish(s.translated.get() + s.size, room_ - s.size);
    }

    platform::input_file& input_;
    std::int64_t start_;  // the read position the text starts at
    std::size_t chunk_size_ = 0;
    // What a worker reads: its chunk, and the window past it where the next chunk starts.
    std::size_t read_size_ = 0;
    std::vector<std::unique_ptr<translator>> translators_;
    std::vector<slot> slots_;
    std::size_t room_ = 0;

    // Each thread waits on a slot's lap of its own, so that a change wakes the one thread it lets go on, and
    // none when nobody waits: the writer for the chunk it writes next, a worker for its chunk's slot.
    static constexpr unsigned no_lap = ~0U;
    std::atomic<std::size_t> next_{0};  // the next chunk a worker takes
    std::atomic<bool> stopped_{false};
    bool stopped_uncut_ = false;
};

}  // namespace

chunk_run translate_chunks(platform::input_file& input, const std::function<translator()>& make, unsigned workers,
                           const std::function<bool(std::span<const std::string_view>)>& deliver, std::size_t chunk)
{
    // A pool of fewer workers needs less memory.
    for (unsigned tried = workers; tried >= 1; tried /= 2) {
        std::unique_ptr<chunk_pool> pool;
        try {
            pool = std::make_unique<chunk_pool>(input, make, tried, chunk);
        } catch (const std::bad_alloc&) {
            if (!platform::restore_memory_reserve())
                throw;
            continue;
        }
        chunk_run outcome = pool->run(deliver);
        outcome.out_of_memory = tried < workers;
        return outcome;
    }
    return {.workers = 0, .out_of_memory = true};
}

}  // namespace velkor::filter
