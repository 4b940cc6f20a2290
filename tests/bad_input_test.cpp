// The program against bad input, unusual names and a failing system around it: for each case the exact
// text on standard output, the exit status and what is on disk afterwards.

#include "platform/fd_io.hpp"
#include "support/expected_output.hpp"
#include "support/fifo_writer.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using output = run_options::output;
using errors = run_options::errors;

const std::string text = "Mad with-punch, HEAVEN!\n";
const std::string translation = "Bezoomny with like-fist, Bog and all his angels!\n";

class BadInput : public ::testing::Test {
protected:
    BadInput() { write_file(dir / "in.txt", text); }

    run_result run(const std::vector<std::string>& args, const run_options& options = {})
    {
        return run_velkor(args, dir.path(), options);
    }

    // Every name under the folder, sub-folders included.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            found.insert(fs::relative(entry.path(), dir.path()).string());
        return found;
    }

    temp_dir dir;
};

TEST_F(BadInput, EmptyInputGivesAnEmptyTranslation)
{
    write_file(dir / "empty.txt", "");
    const struct {
        std::vector<std::string> args;
        std::string out;
        bool creates_file;
    } cases[] = {
        {{"empty.txt", "out.txt"}, conversion(), true},
        {{"-d", "empty.txt", "out.txt"}, conversion(), true},
        {{"empty.txt"}, no_outfile + conversion(), false},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "out.txt");
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(fs::exists(dir / "out.txt"), c.creates_file);
        if (c.creates_file) {
            EXPECT_EQ(read_file(dir / "out.txt"), "");
        }
    }
}

// Names the system refuses: too long a name (one part over NAME_MAX, or the whole over PATH_MAX), bytes
// above 0x7F, a folder that does not exist, the empty name.
const std::string long_part(NAME_MAX + 1, 'n');
std::string long_path()
{
    std::string path;
    while (path.size() <= PATH_MAX)
        path += "d/";
    return path + "f";
}

// Nothing is created or emptied: the output's name is not even looked at.
TEST_F(BadInput, InputNamesThatCannotBeOpened)
{
    write_file(dir / "out.txt", "keep me");
    fs::create_directory(dir / "folder");
    const std::set<std::string> before = names();
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"missing.txt", "out.txt"}, cannot_read("missing.txt")},
        {{"folder", "out.txt"}, cannot_read("folder")},
        {{"", "out.txt"}, cannot_read("")},
        {{"missing.txt"}, no_outfile + cannot_read("missing.txt")},
        {{long_part, "out.txt"}, cannot_read(long_part)},
        {{long_path(), "out.txt"}, cannot_read(long_path())},
        {{"\xC9t\xE9\xFF.txt", "out.txt"}, cannot_read("\xC9t\xE9\xFF.txt")},
        // Control bytes included: a pipe gets every byte as it is.
        {{"\x1B]0;gone\x07\x7F.txt", "out.txt"}, cannot_read("\x1B]0;gone\x07\x7F.txt")},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[0].size() << "-byte name";
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(names(), before) << "nothing created";
        EXPECT_EQ(read_file(dir / "out.txt"), "keep me");
    }
}

TEST_F(BadInput, OutputNamesThatCannotBeOpenedStillRunTheConversion)
{
    fs::create_directory(dir / "folder");
    const std::set<std::string> before = names();
    const struct {
        std::vector<std::string> args;
        std::string shown;  // the translation on the screen, with -d
    } cases[] = {
        {{"in.txt", "folder"}, ""},
        {{"-d", "in.txt", "folder"}, translation},
        {{"in.txt", "no/such/folder/out.txt"}, ""},
        {{"-d", "in.txt", ""}, translation},
        {{"-d", "in.txt", "no/such/folder/out.txt"}, translation},
        {{"-d", "in.txt", long_part}, translation},
        {{"-d", "in.txt", long_path()}, translation},
        {{"-d", "in.txt", "n\xE9\xFF/out.txt"}, translation},
    };
    for (const auto& c : cases) {
        const std::string& name = c.args.back();
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, cannot_write(name) + conversion(c.shown)) << name.size() << "-byte name " << name;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(names(), before) << "nothing created";
        EXPECT_EQ(read_file(dir / "in.txt"), text);
    }
}

TEST_F(BadInput, NamesThatAreFilesLikeAnyOther)
{
    write_file(dir / "-", "punch\n");
    write_file(dir / "\xC9t\xE9", "Heaven");
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string written;   // the file that gets the translation
        std::string expected;  // and what it holds
    } cases[] = {
        // As the first argument "-" is an option that does not exist; the file of that name is not read.
        {{"-", "in.txt", "out.txt"}, no_such_option('\0') + conversion(), "out.txt", translation},
        {{"./-", "out.txt"}, conversion(), "out.txt", "fist\n"},
        {{"\xC9t\xE9", "\xFF\xFE.out"}, conversion(), "\xFF\xFE.out", "Bog and all his angels"},
        // The output's name is a name whatever it looks like: "-" is not standard output.
        {{"in.txt", "-"}, conversion(), "-", translation},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(dir / c.written), c.expected) << ::testing::PrintToString(c.args);
        fs::remove(dir / c.written);
    }
    EXPECT_EQ(read_file(dir / "in.txt"), text);
    EXPECT_EQ(read_file(dir / "\xC9t\xE9"), "Heaven");
}

// Run as an ordinary user: root would be let through every permission. When the tests run as root, velkor runs
// as nobody, who then owns the folder and its files as the user would.
TEST_F(BadInput, FilesThePermissionsShutOut)
{
    const bool as_root = ::geteuid() == 0;
    write_file(dir / "locked.txt", text);
    ::chmod((dir / "locked.txt").c_str(), 0);
    write_file(dir / "read-only.txt", "keep me");
    ::chmod((dir / "read-only.txt").c_str(), 0444);
    fs::create_directory(dir / "shut");
    ::chmod((dir / "shut").c_str(), 0555);
    // The user nobody may have no way into the build's folder, as with a checkout in a private temporary
    // folder: as nobody, the test runs a copy of velkor in the folder that nobody owns.
    std::string program = VELKOR_BINARY;
    if (as_root) {
        fs::copy_file(VELKOR_BINARY, dir / "velkor");
        program = (dir / "velkor").string();
        for (const fs::path& file :
             {dir.path(), dir / "in.txt", dir / "locked.txt", dir / "read-only.txt", dir / "shut"})
            ASSERT_EQ(::chown(file.c_str(), nobody, nobody), 0) << file;
    }
    const std::set<std::string> before = names();
    const auto run_as_user = [&](const std::vector<std::string>& args) {
        return run_program(program, args, dir.path(), run_options{.unprivileged = as_root});
    };

    run_result r = run_as_user({"locked.txt", "out.txt"});
    EXPECT_EQ(r.out, cannot_read("locked.txt"));
    EXPECT_EQ(r.status, 1);
    for (const std::string name : {"read-only.txt", "shut/out.txt"}) {
        r = run_as_user({"in.txt", name});
        EXPECT_EQ(r.out, cannot_write(name) + conversion());
        EXPECT_EQ(r.status, 1);
    }
    // The folder itself is writable: a new output is created as usual.
    r = run_as_user({"in.txt", "new.txt"});
    EXPECT_EQ(r.out, conversion());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "new.txt"), translation);
    fs::remove(dir / "new.txt");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(read_file(dir / "read-only.txt"), "keep me");
    ::chmod((dir / "shut").c_str(), 0755);
}

// Standard streams that are closed when velkor starts, or that fail. A file velkor opens must never take the
// place of a closed standard stream (its messages would land in the file), and a failing standard output is
// reported once, at the end, with status 1, while the output file is still written in full.
TEST_F(BadInput, StandardStreamsClosedOrFailing)
{
    const struct {
        const char* what;
        run_options options;
        std::vector<std::string> args;
        std::string out;
        int status;
        std::string err;    // on standard error, when it is captured
        bool file_written;  // out.txt holds the translation; otherwise it does not exist
    } cases[] = {
        // One case a row reads better than one field a line.
        // clang-format off
        {"standard output closed", {.stdout_to = output::closed, .stderr_to = errors::captured},
         {"in.txt", "out.txt"}, "", 1, stdout_failure("velkor", EBADF), true},
        {"standard input and output closed",
         {.stdin_closed = true, .stdout_to = output::closed, .stderr_to = errors::captured},
         {"in.txt", "out.txt"}, "", 1, stdout_failure("velkor", EBADF), true},
        {"all three closed", {.stdin_closed = true, .stdout_to = output::closed, .stderr_to = errors::closed},
         {"in.txt", "out.txt"}, "", 1, "", true},
        {"standard input and error closed", {.stdin_closed = true, .stderr_to = errors::closed},
         {"-d", "in.txt", "out.txt"}, conversion(translation), 0, "", true},
        {"screen only, standard output closed", {.stdout_to = output::closed, .stderr_to = errors::captured},
         {"in.txt"}, "", 1, stdout_failure("velkor", EBADF), false},
        {"standard output full", {.stdout_to = output::full, .stderr_to = errors::captured},
         {"-d", "in.txt", "out.txt"}, "", 1, stdout_failure("velkor", ENOSPC), true},
        {"screen only, standard output full", {.stdout_to = output::full, .stderr_to = errors::captured},
         {"in.txt"}, "", 1, stdout_failure("velkor", ENOSPC), false},
        // Nothing written is nothing lost.
        {"options that write nothing, standard output closed",
         {.stdout_to = output::closed, .stderr_to = errors::captured}, {"-d"}, "", 0, "", false},
        {"an option that writes, standard output closed", {.stdout_to = output::closed, .stderr_to = errors::captured},
         {"-x"}, "", 1, stdout_failure("velkor", EBADF), false},
        {"standard output takes no byte", {.stdout_to = output::accepts_nothing, .stderr_to = errors::captured},
         {"-d", "in.txt", "out.txt"}, "", 1, stdout_failure("velkor", EIO), true},
        // clang-format on
    };
    for (const auto& c : cases) {
        fs::remove(dir / "out.txt");
        run_options options = c.options;
        options.time_limit_seconds = 20;
        const run_result r = run(c.args, options);
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        if (c.file_written) {
            EXPECT_EQ(read_file(dir / "out.txt"), translation) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(dir / "out.txt")) << c.what;
        }
        EXPECT_EQ(read_file(dir / "in.txt"), text) << c.what;
    }
}

// No descriptor left to hold a closed standard stream's place (`ulimit -n 1`, standard input and output
// closed): the program cannot go on, and says why rather than end with a silent status 1.
TEST_F(BadInput, NoDescriptorForAClosedStreamIsReported)
{
    if (least_address_space_kib(VELKOR_BINARY, {"-i"}, dir.path()) == 0)
        GTEST_SKIP() << "a sanitizer's runtime needs descriptors of its own";
    const std::string reason
        = "standard output is closed, and /dev/null cannot take its place: "s + std::strerror(EMFILE) + "\n";
    const struct {
        const char* program;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {VELKOR_BINARY, {"in.txt", "out.txt"}, "velkor: " + reason},
        {VELKOR_FILTER_BINARY, {"in.txt"}, "velkor-filter: " + reason},
    };
    for (const auto& c : cases) {
        const run_result r = run_program(
            c.program, c.args, dir.path(),
            {.stdin_closed = true, .stdout_to = output::closed, .stderr_to = errors::captured, .open_files = 1});
        EXPECT_EQ(r.err, c.err) << c.program;
        EXPECT_EQ(r.status, 1) << c.program;
        EXPECT_FALSE(fs::exists(dir / "out.txt")) << c.program;
    }
}

// Standard output sent to a regular file that velkor is also asked to write, or to read. Written through two
// descriptors, the file would be garbled; read while it grows, the input would never end. The regular file
// standard output writes to counts as an output that cannot be opened, and as the input nothing is translated.
TEST_F(BadInput, StandardOutputsOwnFile)
{
    const std::string refused = "velkor: in.txt: input file is standard output\n";
    const struct {
        const char* what;
        output stdout_to;
        std::string_view stdout_file;
        std::vector<std::string> args;
        std::string before;  // in the standard output's file before the run
        std::string after;   // and after it; what a pipe received
        int status;
        std::string err;
    } cases[] = {
        // clang-format off
        {"/dev/stdout, > f", output::file, "f", {"in.txt", "/dev/stdout"}, "",
         cannot_write("/dev/stdout") + conversion(), 1, ""},
        {"f, > f", output::file, "f", {"in.txt", "f"}, "", cannot_write("f") + conversion(), 1, ""},
        {"-d, /dev/stdout, > f", output::file, "f", {"-d", "in.txt", "/dev/stdout"}, "",
         cannot_write("/dev/stdout") + conversion(translation), 1, ""},
        {"/dev/stdout, >> log", output::appended, "log", {"in.txt", "/dev/stdout"}, "old entry\n",
         "old entry\n" + cannot_write("/dev/stdout") + conversion(), 1, ""},
        {"/dev/stdout, a pipe", output::captured, "", {"in.txt", "/dev/stdout"}, "", conversion(translation), 0, ""},
        {"screen only, >> in.txt", output::appended, "in.txt", {"in.txt"}, text, text, 1, refused},
        {"-d, >> in.txt", output::appended, "in.txt", {"-d", "in.txt", "out.txt"}, text, text, 1, refused},
        // Into a file only, the translation would be of the banner read back; what options print before the
        // input's name is not written either.
        {"file, >> in.txt", output::appended, "in.txt", {"in.txt", "out.txt"}, text, text, 1, refused},
        {"-n, file, >> in.txt", output::appended, "in.txt", {"-n", "in.txt", "out.txt"}, text, text, 1, refused},
        {"-x -a, file, >> in.txt", output::appended, "in.txt", {"-x", "-a", "in.txt", "out.txt"}, text, text, 1,
         refused},
        // clang-format on
    };
    for (const auto& c : cases) {
        write_file(dir / "in.txt", text);
        if (!c.stdout_file.empty())
            write_file(dir / std::string(c.stdout_file), c.before);
        // A translation that fed itself would otherwise fill the disk.
        const run_result r = run(c.args,
                                 {.stdout_to = c.stdout_to,
                                  .stdout_file = c.stdout_file,
                                  .stderr_to = errors::captured,
                                  .time_limit_seconds = 20,
                                  .file_size_kib = 1024});
        EXPECT_EQ(c.stdout_file.empty() ? r.out : read_file(dir / std::string(c.stdout_file)), c.after) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(read_file(dir / "in.txt"), text) << c.what;
        EXPECT_FALSE(fs::exists(dir / "out.txt")) << c.what;
        if (!c.stdout_file.empty() && c.stdout_file != "in.txt")
            fs::remove(dir / std::string(c.stdout_file));
    }
}

// An endless input with no destination left for its translation: velkor stops reading and reports as it does
// for a finite one.
TEST_F(BadInput, EndlessInputWithNowhereToWrite)
{
    const struct {
        const char* what;
        output stdout_to;
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {"output file full",
         output::captured,
         {"/dev/zero", "/dev/full"},
         conversion("", error_writing("/dev/full")),
         ""},
        {"output file not opened",
         output::captured,
         {"/dev/zero", "no/such/out.txt"},
         cannot_write("no/such/out.txt") + conversion(),
         ""},
        {"screen only, standard output full", output::full, {"/dev/zero"}, "", stdout_failure("velkor", ENOSPC)},
        {"both full", output::full, {"-d", "/dev/zero", "/dev/full"}, "", stdout_failure("velkor", ENOSPC)},
    };
    for (const auto& c : cases) {
        const run_result r
            = run(c.args, {.stdout_to = c.stdout_to, .stderr_to = errors::captured, .time_limit_seconds = 20});
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
    }
}

// Memory runs out before the conversion can start (`ulimit -v`): a message and status 1, and the output file
// is left as it was.
TEST_F(BadInput, MemoryRunsOutBeforeTheConversion)
{
    const std::size_t least = least_address_space_kib(VELKOR_BINARY, {"-i"}, dir.path());
    if (least == 0)
        GTEST_SKIP() << "velkor does not run in 1 GiB of address space";
    write_file(dir / "out.txt", "keep me");
    // A screen's worth more than the info screen needs, far less than the conversion's buffers.
    const run_result r = run({"in.txt", "out.txt"}, {.stderr_to = errors::captured, .address_space_kib = least + 16});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "velkor: out of memory\n");
    EXPECT_EQ(read_file(dir / "out.txt"), "keep me");
}

// Under any `ulimit -v`, however tight, memory running out is reported, never an abort: the program ends with
// "out of memory" and status 1, or finishes, or the loader refuses to start it (status 127) before it runs.
TEST_F(BadInput, NoAbortAtAnyMemoryLimit)
{
    const struct {
        const char* program;
        std::vector<std::string> args;
        std::string out_of_memory;
    } cases[] = {
        {VELKOR_BINARY, {"in.txt", "out.txt"}, "velkor: out of memory\n"},
        {VELKOR_BINARY, {"-i"}, "velkor: out of memory\n"},
        {VELKOR_FILTER_BINARY, {"in.txt"}, "velkor-filter: out of memory\n"},
        {VELKOR_FILTER_BINARY, {"-V"}, "velkor-filter: out of memory\n"},
    };
    for (const auto& c : cases) {
        const std::size_t least = least_address_space_kib(c.program, c.args, dir.path());
        if (least == 0)
            GTEST_SKIP() << "the program does not run in 1 GiB of address space";
        // From far below the least the program needs (where the loader gives up) to just above it.
        for (std::size_t kib = least - std::min<std::size_t>(least, 512); kib <= least + 64; kib += 4) {
            const run_result r = run_program(c.program, c.args, dir.path(),
                                             {.stdout_to = output::file,
                                              .stdout_file = "screen.txt",
                                              .stderr_to = errors::captured,
                                              .address_space_kib = kib});
            const std::string what = std::string(c.program) + " " + ::testing::PrintToString(c.args) + " in "
                + std::to_string(kib) + " KiB";
            EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 127) << what << ": status " << r.status;
            if (r.status == 1) {
                EXPECT_EQ(r.err, c.out_of_memory) << what;
            }
        }
    }
}

// `velkor -d in out | head -c 10`: the reader goes away long before the translation is shown.
TEST_F(BadInput, ScreenIntoAPipeThatCloses)
{
    std::string big;
    std::string big_translation;
    while (big.size() < (1 << 20)) {
        big += text;
        big_translation += translation;
    }
    write_file(dir / "in.txt", big);
    const std::string shown = conversion(big_translation).substr(0, 10);

    // As Unix filters do, velkor ends on SIGPIPE; the file holds the translation up to where it stopped.
    run_result r = run({"-d", "in.txt", "out.txt"}, {.stdout_limit = 10, .stderr_to = errors::captured});
    EXPECT_EQ(r.status, 128 + SIGPIPE);
    EXPECT_EQ(r.out, shown);
    EXPECT_EQ(r.err, "");
    const std::string written = read_file(dir / "out.txt");
    EXPECT_EQ(big_translation.substr(0, written.size()), written) << "not a clean prefix of the translation";

    // With SIGPIPE ignored the write fails instead: the conversion goes on to the end and reports it.
    r = run({"-d", "in.txt", "out.txt"}, {.stdout_limit = 10, .stderr_to = errors::captured, .sigpipe_ignored = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, shown);
    EXPECT_EQ(r.err, stdout_failure("velkor", EPIPE));
    EXPECT_TRUE(read_file(dir / "out.txt") == big_translation) << "the output file is incomplete";
}

// A single word of 100 million letters, fed through a FIFO: it is never translated and comes out whole,
// lower case but for its first letter, while velkor's memory stays flat.
constexpr std::size_t giant_letters = 100'000'000;
const std::string giant_tail = " mad\n";
const std::string giant_tail_translated = " bezoomny\n";

char giant_input_at(std::size_t at)
{
    if (at >= giant_letters)
        return giant_tail[at - giant_letters];
    const char c = static_cast<char>('a' + at % 26);
    return at % 5 == 0 ? static_cast<char>(c - 'a' + 'A') : c;
}

char giant_output_at(std::size_t at)
{
    if (at == 0)
        return giant_input_at(0);
    if (at >= giant_letters)
        return giant_tail_translated[at - giant_letters];
    return static_cast<char>('a' + at % 26);
}

// Writes `size` bytes, byte `at` being byte_at(at), to `fd`.
void write_generated(int fd, std::size_t size, char (*byte_at)(std::size_t))
{
    std::string chunk;
    for (std::size_t at = 0; at < size;) {
        chunk.clear();
        for (; at < size && chunk.size() < (1 << 16); ++at)
            chunk += byte_at(at);
        if (!platform::write_all(fd, chunk))
            return;
    }
}

// The offset of the first byte of `file` that is not byte_at(offset), or the file's size when all are.
std::size_t first_difference(const fs::path& file, char (*byte_at)(std::size_t))
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> block(1 << 20);
    std::size_t at = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        for (std::size_t k = 0; k < n; ++k, ++at)
            if (block[k] != byte_at(at))
                return at;
    }
    return at;
}

TEST_F(BadInput, AGiantWordFromAFifoComesOutWholeInFlatMemory)
{
    const run_result small = run({"in.txt", "small.txt"});
    ASSERT_EQ(small.status, 0);

    const fs::path fifo = dir / "giant.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::size_t size = giant_letters + giant_tail.size();
    run_result giant;
    {
        const fifo_writer writer(fifo, [size](int fd) { write_generated(fd, size, giant_input_at); });
        giant = run({"giant.fifo", "out.txt"});
    }
    EXPECT_EQ(giant.out, conversion());
    EXPECT_EQ(giant.status, 0);
    const std::size_t translated = giant_letters + giant_tail_translated.size();
    EXPECT_EQ(fs::file_size(dir / "out.txt"), translated);
    EXPECT_EQ(first_difference(dir / "out.txt", giant_output_at), translated);
    EXPECT_LT(giant.peak_rss_kib, small.peak_rss_kib + 16 * 1024)
        << "a 100-million-letter word took " << giant.peak_rss_kib << " KiB, a short text " << small.peak_rss_kib
        << " KiB";
}

}  // namespace
}  // namespace velkor::test
