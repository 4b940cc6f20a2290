#include "vocabulary_file.hpp"

#include "diagnostics.hpp"
#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"

#include <algorithm>
#include <cerrno>
#include <string>

namespace velkor::filter {

namespace {

// The whole of the file, or the errno of the failure.
int read_whole(const char* name, std::string& text)
{
    const int fd = platform::open_to_read(name);
    if (fd < 0)
        return errno;
    // A regular file is read into room of its size, so that a large one is not copied as the text grows.
    platform::file_identity file;
    if (platform::identify(fd, file) && file.regular)
        text.reserve(static_cast<std::size_t>(file.size) + 1);
    int error = 0;
    for (;;) {
        // Into the room left, so that the read that finds the end of a regular file needs no more.
        const std::size_t used = text.size();
        text.resize(text.capacity() > used ? text.capacity() : used + (std::size_t{1} << 16));
        const long got = platform::read_some(fd, text.data() + used, text.size() - used);
        text.resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
    }
    platform::close_file(fd);
    return error;
}

}  // namespace

std::optional<vocabulary> load_vocabulary(const char* name)
{
    std::string text;
    if (const int error = read_whole(name, text); error != 0) {
        report_error(name, error);
        return std::nullopt;
    }
    try {
        return vocabulary::parse(text);
    } catch (const vocabulary_error& bad) {
        report_at(name, bad.line(), bad.what());
        return std::nullopt;
    }
}

}  // namespace velkor::filter
