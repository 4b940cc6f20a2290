#include "translate_chunks.hpp"

#include "platform/aligned_buffer.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace velkor::filter {

namespace {

// One chunk's translation on its way to the writer.
struct slot {
    enum class state { free, busy, ready };
    state now = state::free;
    std::size_t chunk = 0;
    platform::aligned_buffer translated;
    std::size_t size = 0;
    bool last = false;  // the file ends in this chunk, or the reading failed there
    int error = 0;      // the read failed, with this errno
    off_t stop = 0;     // the file offset where the reading of this chunk's text stopped
};

// Each worker holds one chunk as it reads it, and each of the workers + 2 slots one chunk's translation.
std::size_t pool_bytes(unsigned workers, std::size_t chunk, const translator& converter)
{
    const std::size_t read = chunk + cut_window();
    return workers * read + (workers + 2) * (converter.output_bound(read) + converter.output_bound(0));
}

class chunk_pool {
public:
    chunk_pool(platform::input_file& input, direction from, velkor::rules rules, unsigned workers, std::size_t chunk)
        : input_(input), rules_(rules), start_(input.position()), slots_(workers + 2)
    {
        for (unsigned k = 0; k < workers; ++k)
            translators_.push_back(std::make_unique<translator>(from, rules));
        const translator& any = *translators_.front();
        const std::size_t memory = std::min(pool_memory, workers * pool_memory_per_worker);
        chunk_size_ = std::max(chunk, cut_window());
        while (chunk_size_ > cut_window() && pool_bytes(workers, chunk_size_, any) > memory)
            chunk_size_ = std::max(chunk_size_ / 2, cut_window());
        read_size_ = chunk_size_ + cut_window();
        room_ = any.output_bound(read_size_) + any.output_bound(0);
        for (slot& s : slots_)
            s.translated = platform::make_aligned_buffer(room_);
        for (unsigned k = 0; k < workers; ++k)
            pieces_.push_back(platform::make_aligned_buffer(read_size_));
    }

    // Translates with as many of the workers as start; none started, nothing is read.
    chunk_run run(const std::function<bool(std::string_view)>& deliver)
    {
        chunk_run outcome;
        std::vector<std::thread> workers;
        try {
            for (std::size_t k = 0; k < translators_.size(); ++k)
                workers.emplace_back([this, k] { work(*translators_[k], pieces_[k].get()); });
        } catch (const std::system_error& refused) {
            // The threads that did start do all the chunks.
            outcome.thread_error = refused.code().value();
        }
        outcome.workers = static_cast<unsigned>(workers.size());
        if (!workers.empty())
            write(deliver);
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        slot_freed_.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        return outcome;
    }

private:
    // Hands the chunks' translations to `deliver` in order, up to the last chunk, a read error or a refusal,
    // and leaves the read position where the text delivered ends.
    void write(const std::function<bool(std::string_view)>& deliver)
    {
        for (std::size_t chunk = 0;; ++chunk) {
            slot& s = slots_[chunk % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                writing_ = chunk;
                chunk_ready_.wait(lock, [&] { return s.now == slot::state::ready && s.chunk == chunk; });
            }
            const bool taken = deliver({s.translated.get(), s.size});
            if (!taken || s.last) {
                input_.move_to(s.stop);
                if (taken && s.error != 0)
                    input_.fail(s.error);
                return;
            }
            {
                const std::lock_guard lock(mutex_);
                s.now = slot::state::free;
            }
            // Slots are freed in the order they are taken, so this one is the one the next chunk needs.
            slot_freed_.notify_one();
        }
    }

    void work(translator& converter, char* piece)
    {
        for (;;) {
            std::size_t chunk = 0;
            slot* s = nullptr;
            {
                std::unique_lock lock(mutex_);
                slot_freed_.wait(lock,
                                 [&] { return stopped_ || slots_[next_ % slots_.size()].now == slot::state::free; });
                if (stopped_)
                    return;
                chunk = next_++;
                s = &slots_[chunk % slots_.size()];
                s->now = slot::state::busy;
                s->chunk = chunk;
            }
            translate(chunk, converter, piece, *s);
            bool awaited = false;
            {
                const std::lock_guard lock(mutex_);
                s->now = slot::state::ready;
                awaited = writing_ == chunk;
            }
            if (awaited)
                chunk_ready_.notify_one();
        }
    }

    // Reads chunk `chunk` with the window past it into `piece`, and translates it from its start to the next
    // chunk's into `s`. A read error ends the text where it happened, as it does when one thread reads.
    void translate(std::size_t chunk, translator& converter, char* piece, slot& s) const
    {
        const off_t start = start_ + static_cast<off_t>(chunk * chunk_size_);
        std::size_t n = 0;
        s.error = 0;
        while (n < read_size_) {
            const long got = input_.read_at(piece + n, read_size_ - n, start + static_cast<off_t>(n));
            if (got < 0)
                s.error = errno;
            if (got <= 0)
                break;
            n += static_cast<std::size_t>(got);
        }
        const bool more = s.error == 0 && n == read_size_;
        // Fewer than a window's bytes past a chunk's start are there only where the text ends.
        const text_cut from = chunk == 0 ? text_cut{0, false} : cut(rules_, {piece, n});
        std::size_t end = n;
        if (s.error == 0 && n > chunk_size_)
            end = chunk_size_ + cut(rules_, {piece + chunk_size_, n - chunk_size_}).at;
        s.last = !more && end == n;
        s.stop = start + static_cast<off_t>(end);
        const std::size_t begin = std::min(from.at, end);
        if (from.inside_word)
            converter.go_on_inside_word();
        s.size = converter.feed({piece + begin, end - begin}, s.translated.get(), room_);
        s.size += converter.finish(s.translated.get() + s.size, room_ - s.size);
    }

    platform::input_file& input_;
    velkor::rules rules_;
    off_t start_;  // the read position the text starts at
    std::size_t chunk_size_ = 0;
    // What a worker reads: its chunk, and the window past it where the next chunk starts.
    std::size_t read_size_ = 0;
    std::vector<std::unique_ptr<translator>> translators_;
    std::vector<platform::aligned_buffer> pieces_;
    std::vector<slot> slots_;
    std::size_t room_ = 0;

    std::mutex mutex_;
    // Each waiter has a condition of its own, so that a change wakes only a thread it lets go on: the writer
    // waits for the chunk it writes next, a worker for the slot of the next chunk.
    std::condition_variable chunk_ready_;
    std::condition_variable slot_freed_;
    std::size_t next_ = 0;     // the next chunk a worker takes
    std::size_t writing_ = 0;  // the chunk the writer waits for or writes
    bool stopped_ = false;
};

}  // namespace

chunk_run translate_chunks(platform::input_file& input, direction from, velkor::rules rules, unsigned workers,
                           const std::function<bool(std::string_view)>& deliver, std::size_t chunk)
{
    // A pool of fewer workers needs less memory.
    for (unsigned tried = workers; tried >= 1; tried /= 2) {
        std::unique_ptr<chunk_pool> pool;
        try {
            pool = std::make_unique<chunk_pool>(input, from, rules, tried, chunk);
        } catch (const std::bad_alloc&) {
            continue;
        }
        chunk_run outcome = pool->run(deliver);
        outcome.out_of_memory = tried < workers;
        return outcome;
    }
    return {.workers = 0, .out_of_memory = true};
}

}  // namespace velkor::filter
