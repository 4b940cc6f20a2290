#include "translate_chunks.hpp"

#include "platform/aligned_buffer.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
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
    bool last = false;  // the file ends in this chunk
    int error = 0;      // the read failed, with this errno
};

class chunk_pool {
public:
    chunk_pool(platform::input_file& input, direction from, velkor::rules rules, unsigned workers, std::size_t chunk)
        : input_(input), rules_(rules), chunk_size_(std::max(chunk, cut_window())),
          read_size_(chunk_size_ + cut_window()), slots_(workers + 2)
    {
        for (unsigned k = 0; k < workers; ++k)
            translators_.push_back(std::make_unique<translator>(from, rules));
        room_ = translators_.front()->output_bound(read_size_) + translators_.front()->output_bound(0);
        for (slot& s : slots_)
            s.translated = platform::make_aligned_buffer(room_);
        for (unsigned k = 0; k < workers; ++k)
            pieces_.push_back(platform::make_aligned_buffer(read_size_));
    }

    // False, having read nothing, when not one thread could be started.
    bool run(const std::function<bool(std::string_view)>& deliver)
    {
        std::vector<std::thread> workers;
        try {
            for (std::size_t k = 0; k < translators_.size(); ++k)
                workers.emplace_back([this, k] { work(*translators_[k], pieces_[k].get()); });
        } catch (const std::system_error&) {
            // The threads that did start do all the chunks.
        }
        if (!workers.empty())
            write(deliver);
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        return !workers.empty();
    }

private:
    // Hands the chunks' translations to `deliver` in order, up to the last chunk, a read error or a refusal.
    void write(const std::function<bool(std::string_view)>& deliver)
    {
        for (std::size_t chunk = 0;; ++chunk) {
            slot& s = slots_[chunk % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return s.now == slot::state::ready && s.chunk == chunk; });
            }
            if (s.error != 0) {
                input_.fail(s.error);
                return;
            }
            if (!deliver({s.translated.get(), s.size}) || s.last)
                return;
            {
                const std::lock_guard lock(mutex_);
                s.now = slot::state::free;
            }
            changed_.notify_all();
        }
    }

    void work(translator& converter, char* piece)
    {
        for (;;) {
            std::size_t chunk = 0;
            slot* s = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopped_ || slots_[next_ % slots_.size()].now == slot::state::free; });
                if (stopped_)
                    return;
                chunk = next_++;
                s = &slots_[chunk % slots_.size()];
                s->now = slot::state::busy;
                s->chunk = chunk;
            }
            translate(chunk, converter, piece, *s);
            {
                const std::lock_guard lock(mutex_);
                s->now = slot::state::ready;
            }
            changed_.notify_all();
        }
    }

    // Reads chunk `chunk` with the window past it into `piece`, and translates it from its start to the next
    // chunk's into `s`.
    void translate(std::size_t chunk, translator& converter, char* piece, slot& s) const
    {
        const auto start = static_cast<off_t>(chunk * chunk_size_);
        std::size_t n = 0;
        while (n < read_size_) {
            const long got = input_.read_at(piece + n, read_size_ - n, start + static_cast<off_t>(n));
            if (got < 0) {
                s.error = errno;
                s.last = true;
                return;
            }
            if (got == 0)
                break;
            n += static_cast<std::size_t>(got);
        }
        s.error = 0;
        const bool more = n == read_size_;
        // Fewer than a window's bytes past a chunk's start are there only where the file ends.
        const text_cut from = chunk == 0 ? text_cut{0, false} : cut(rules_, {piece, n});
        std::size_t end = n;
        if (n > chunk_size_)
            end = chunk_size_ + cut(rules_, {piece + chunk_size_, n - chunk_size_}).at;
        s.last = !more && end == n;
        const std::size_t begin = std::min(from.at, end);
        if (from.inside_word)
            converter.go_on_inside_word();
        s.size = converter.feed({piece + begin, end - begin}, s.translated.get(), room_);
        s.size += converter.finish(s.translated.get() + s.size, room_ - s.size);
    }

    platform::input_file& input_;
    velkor::rules rules_;
    std::size_t chunk_size_;
    // What a worker reads: its chunk, and the window past it where the next chunk starts.
    std::size_t read_size_;
    std::vector<std::unique_ptr<translator>> translators_;
    std::vector<platform::aligned_buffer> pieces_;
    std::vector<slot> slots_;
    std::size_t room_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;  // the next chunk a worker takes
    bool stopped_ = false;
};

}  // namespace

bool translate_chunks(platform::input_file& input, direction from, velkor::rules rules, unsigned workers,
                      const std::function<bool(std::string_view)>& deliver, std::size_t chunk)
{
    return chunk_pool(input, from, rules, workers, chunk).run(deliver);
}

}  // namespace velkor::filter
