// velkor-filter --progress as users see it: redrawn on a terminal while the input comes, one line into a pipe
// or a file, and the translation itself untouched.

#include "platform/fd_io.hpp"
#include "support/fifo_writer.hpp"
#include "support/pty_session.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <regex>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    for (std::size_t k = 0; k < times; ++k)
        all += text;
    return all;
}

// velkor-filter ARGS on a terminal, its standard output into out.vk.
pty_session on_terminal(const std::string& args, const temp_dir& dir)
{
    return pty_session("/bin/sh", {"-c", "exec "s + VELKOR_FILTER_BINARY + " " + args + " > out.vk"}, dir.path(), "C");
}

// On a terminal a line is drawn as soon as the first piece is translated, before the input ends; the final
// line is drawn over it and ends the line.
TEST(Progress, IsDrawnOnATerminalWhileTheInputComes)
{
    const temp_dir dir;
    const fs::path fifo = dir / "in.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string piece = repeated("girl\n", 800);  // 4000 bytes, fewer than a pipe takes at once
    std::promise<void> first_line_shown;
    std::string shown_while_open;
    {
        pty_session filter = on_terminal("--progress in.fifo", dir);
        const fifo_writer writer(fifo, [&, shown = first_line_shown.get_future().share()](int fd) {
            platform::write_all(fd, piece);
            shown.wait();
            platform::write_all(fd, piece);
        });
        EXPECT_TRUE(filter.wait_for("\rvelkor-filter: 4000 bytes (0.0 MiB), "));
        shown_while_open = filter.shown();
        first_line_shown.set_value();
        EXPECT_TRUE(filter.wait_for("\r\n", std::chrono::seconds(20), shown_while_open.size()));
        EXPECT_EQ(filter.wait_exit(), 0);
        const std::string final_line = filter.shown().substr(shown_while_open.size());
        EXPECT_TRUE(std::regex_match(
            final_line,
            std::regex(R"(\S* *\rvelkor-filter: 8000 bytes \(0\.0 MiB\) in [0-9]+\.[0-9]{2} s, [0-9.]+ MiB/s *\r\n)")))
            << final_line;
    }
    // A pipe has no size to take a share of.
    EXPECT_EQ(shown_while_open.find('%'), std::string::npos) << shown_while_open;
    EXPECT_EQ(read_file(dir / "out.vk"), repeated("dizzika\n", 1600));
}

// A regular file's first line gives the share done and the time left, drawn after the first piece of 256 KiB
// (which the reader may have read a piece or two ahead of), or with threads the first chunks, of 2.5 MiB.
TEST(Progress, GivesARegularFilesShareOnATerminal)
{
    const temp_dir dir;
    constexpr std::uint64_t size = 2621440;
    const std::string text = repeated("The mad girl laughed at the policeman!\n", size / 39 + 1).substr(0, size);
    write_file(dir / "in.txt", text);
    const std::regex first_line(
        R"(\rvelkor-filter: ([0-9]+) bytes \([0-9]+\.[0-9] MiB\), [0-9]+\.[0-9] MiB/s, ([0-9]+)%, [0-9]+:[0-9]{2} left)");
    for (const char* args : {"--progress in.txt", "--progress -j 2 in.txt"}) {
        SCOPED_TRACE(args);
        pty_session filter = on_terminal(args, dir);
        EXPECT_TRUE(filter.wait_for("\r\n"));
        EXPECT_EQ(filter.wait_exit(), 0);
        const std::string& shown = filter.shown();
        std::smatch first;
        ASSERT_TRUE(std::regex_search(shown, first, first_line)) << shown;
        const std::uint64_t done = std::stoull(first[1].str());
        EXPECT_GT(done, 0U) << shown;
        EXPECT_LT(done, size) << shown;
        EXPECT_EQ(std::stoull(first[2].str()), done * 100 / size) << shown;
        EXPECT_NE(shown.find("\rvelkor-filter: 2621440 bytes (2.5 MiB) in "), std::string::npos) << shown;
        EXPECT_EQ(read_file(dir / "out.vk"), run_program(VELKOR_FILTER_BINARY, {"in.txt"}, dir.path(), {}).out);
    }
}

// An error on a terminal has a line of its own: the line drawn before it ends there and is drawn again below
// it, until the final line is drawn over that.
TEST(Progress, GivesAnErrorALineOfItsOwnOnATerminal)
{
    const temp_dir dir;
    write_file(dir / "in.txt", "girl\n");
    pty_session filter = on_terminal("--progress in.txt missing.txt in.txt", dir);
    EXPECT_EQ(filter.wait_exit(), 1);
    const std::string line = R"(velkor-filter: 5 bytes \(0\.0 MiB\), [0-9]+\.[0-9] MiB/s)";
    const std::string error = "velkor-filter: missing.txt: No such file or directory";
    const std::string final_line = R"(velkor-filter: 10 bytes \(0\.0 MiB\) in [0-9]+\.[0-9]{2} s, [0-9.]+ MiB/s)";
    const std::string& shown = filter.shown();
    EXPECT_TRUE(std::regex_match(
        shown, std::regex("\r(" + line + ")\r\n" + error + "\r\n\\1" + "(\r[^\r\n]*)*\r" + final_line + " *\r\n")))
        << shown;
    EXPECT_EQ(read_file(dir / "out.vk"), "dizzika\ndizzika\n");
}

// Into a file or a pipe only the final line is written, once, for all the files together; without --progress
// nothing at all.
TEST(Progress, WritesOneLineIntoAFileOrAPipe)
{
    const temp_dir dir;
    write_file(dir / "a.txt", repeated("The mad girl laughed.\n", 50000));  // 1100000 bytes
    write_file(dir / "b.txt", "girl\n");
    const std::string filter = VELKOR_FILTER_BINARY;
    const run_result into_file
        = run_program("/bin/sh", {"-c", filter + " --progress a.txt b.txt > out.vk 2> err.txt"}, dir.path(), {});
    EXPECT_EQ(into_file.status, 0);
    const std::regex line(R"(velkor-filter: 1100005 bytes \(1\.0 MiB\) in [0-9]+\.[0-9]{2} s, [0-9]+\.[0-9] MiB/s\n)");
    const std::string err = read_file(dir / "err.txt");
    EXPECT_TRUE(std::regex_match(err, line)) << err;
    EXPECT_EQ(read_file(dir / "out.vk"), repeated("The bezoomny dizzika smirroked.\n", 50000) + "dizzika\n");

    const run_result into_pipe = run_program(VELKOR_FILTER_BINARY, {"--progress", "a.txt", "-", "b.txt"}, dir.path(),
                                             {.input = "", .stderr_to = run_options::errors::captured});
    EXPECT_EQ(into_pipe.status, 0);
    EXPECT_TRUE(std::regex_match(into_pipe.err, line)) << into_pipe.err;

    const run_result unasked
        = run_program(VELKOR_FILTER_BINARY, {"a.txt"}, dir.path(), {.stderr_to = run_options::errors::captured});
    EXPECT_EQ(unasked.err, "");
    EXPECT_EQ(unasked.out, into_pipe.out.substr(0, unasked.out.size()));
}

}  // namespace
}  // namespace velkor::test
