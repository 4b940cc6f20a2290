#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velkor::platform {

// Standard output, buffered. The program's own texts and the user's bytes go through separate calls, so that
// the program's texts can be shown in the terminal's character set while user data always passes untouched.
class screen_writer {
public:
    // The program's own text, in code page 437.
    void text(std::string_view own_text);

    // Bytes that belong to the user (translated text, file names), written exactly as they are.
    void data(std::string_view bytes);

    // The same for several pieces in turn, flushing first: written together with as few calls as can be.
    void data(std::span<const std::string_view> pieces);

    // A file name the user gave, as it is; on a terminal, though, every byte below 0x20 and 0x7F is shown in
    // caret notation (ESC as ^[, DEL as ^?), so that a name cannot drive the terminal.
    void name(std::string_view bytes);

    void flush();

    // Flushes, then closes standard output: some files report a failed write only when they are closed.
    void close();

    // Standard output was closed before the program started: everything written to it is lost, which fails
    // the program only once something is written.
    void mark_lost();

    // Once a write has failed nothing more is written: the first failure is the one to report, and the ones
    // after it follow from it.
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

private:
    // Large enough that a screenful costs one write, small enough to keep memory flat.
    static constexpr std::size_t flush_threshold = 1 << 16;

    void write_out(std::span<const std::string_view> pieces);

    std::string buffer_;
    int error_ = 0;
    bool lost_ = false;
};

extern screen_writer screen;

// A message about a file the user named, on a line of its own on the screen, that is standard output, where
// velkor has always shown it (not standard error, as warn(3) would): `before`, the name as screen.name() shows
// it, `after`. Every such message goes through here so that none can show a name raw on a terminal.
void report_on_screen(std::string_view before, std::string_view name, std::string_view after = {});

}  // namespace velkor::platform
