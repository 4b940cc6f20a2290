// Runs the built program and checks what it prints, what it leaves on disk and how it exits.

#include "platform/fd_io.hpp"
#include "support/expected_output.hpp"
#include "support/fifo_writer.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string version = "\n " + version_line;
// The screens are compared byte for byte, spelling and leading blanks included. version has to be
// defined above the strings that start with it.
const std::string usage = version + "\n Useage: VELKOR <infile> <outfile>\n Type VELKOR -h for more help\n";
const std::string help = version
    + "\n Usage :  velkor [options] <infile> <outfile>"
      "\n Options: -h  or -?  Help"
      "\n          -i         Info"
      "\n          -d         Dump translation to screen as well"
      "\n          -l         List translations"
      "\n          -n         Translate from Velkor to English"
      "\n          -a         About the Author...\n";
const std::string info = version + "\n VELKOR vocabulary currently: 563 words.\n";
const std::string to_english_note = "\n Translating from VELKOR to ENGLISH \n";

// Mixes both line endings, which must come out as they went in. HEAVEN gives Bog with one capital,
// and the hyphen parts with-punch into two words, so punch becomes fist.
const std::string story = "The Mad dog's\r\nHEAVEN with-punch 42.\n";
const std::string story_velkor = "The Bezoomny dog's\r\nBog and all his angels with like-fist 42.\n";

// GoogleTest builds a new fixture object for each test, so every test starts from a folder that
// holds in.txt and nothing else.
class Cli : public ::testing::Test {
protected:
    Cli() { write_file(dir / "in.txt", story); }

    run_result run(const std::vector<std::string>& args, const std::string& input = {})
    {
        return run_velkor(args, dir.path(), input);
    }

    temp_dir dir;
};

TEST_F(Cli, NoArgumentsPrintsUsage)
{
    const run_result r = run({});
    EXPECT_EQ(r.out, usage);
    EXPECT_EQ(r.status, 0);
}

TEST_F(Cli, ScreensThatEndTheProgram)
{
    // An unknown option is named and passed over: -x -D -i gives two complaints and then the info.
    // A lone - has no letter, so the character named is the string's terminator.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"-h"}, help},
        {{"-H"}, help},
        {{"-?"}, help},
        {{"-help", "in.txt", "out.txt"}, help},
        {{"-i"}, info},
        {{"-Info"}, info},
        {{"-n", "-h"}, to_english_note + help},
        {{"-x", "-D", "-i"}, no_such_option('x') + no_such_option('D') + info},
        {{"-d", "-n"}, to_english_note},
        {{"-"}, no_such_option('\0')},
        {{"-\xE9"}, no_such_option('\xE9')},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        EXPECT_EQ(r.out, c.expected) << "args: " << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 0);
    }
    // One of the cases names both files after -help; the help has to end the program before
    // out.txt is created.
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
}

TEST_F(Cli, TranslatesIntoTheOutputFile)
{
    const run_result r = run({"in.txt", "out.txt"});
    EXPECT_EQ(r.out, conversion());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "out.txt"), story_velkor);
}

TEST_F(Cli, DumpShowsExactlyWhatGoesIntoTheFile)
{
    const run_result r = run({"-d", "in.txt", "out.txt"});
    EXPECT_EQ(r.out, conversion(story_velkor));
    EXPECT_EQ(read_file(dir / "out.txt"), story_velkor);
}

TEST_F(Cli, TranslatesBackWithN)
{
    write_file(dir / "in.txt", "Bezoomny rooker, Fist!");
    // rooker gives fist and Fist gives Punch: a translated word is not looked up again. The -h
    // after both names is not acted on.
    const run_result r = run({"-n", "in.txt", "out.txt", "-h"});
    EXPECT_EQ(r.out, to_english_note + conversion());
    EXPECT_EQ(read_file(dir / "out.txt"), "Mad fist, Punch!");
}

TEST_F(Cli, OptionsAfterTheInputNameAreNotOptions)
{
    // -n after both names is never seen; -d after the input name is the output file's name.
    EXPECT_EQ(run({"in.txt", "out.txt", "-n"}).out, conversion());
    EXPECT_EQ(read_file(dir / "out.txt"), story_velkor);
    EXPECT_EQ(run({"in.txt", "-d"}).out, conversion());
    EXPECT_EQ(read_file(dir / "-d"), story_velkor);
}

TEST_F(Cli, ASingleNameTranslatesToTheScreenOnly)
{
    for (const auto& args : {std::vector<std::string>{"in.txt"}, {"-d", "in.txt"}}) {
        const run_result r = run(args);
        EXPECT_EQ(r.out, no_outfile + conversion(story_velkor));
        EXPECT_EQ(r.status, 0);
    }
    // in.txt is the one entry allowed; a second would be an output file that no argument named.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(Cli, NeverEmptiesTheInputNamedAsOutput)
{
    fs::create_directory(dir / "sub");
    fs::create_hard_link(dir / "in.txt", dir / "hard.txt");
    fs::create_symlink("in.txt", dir / "soft.txt");
    // Four names for one file. The hard link has a path of its own, so comparing resolved names
    // would not be enough to notice it.
    for (const std::string output : {"in.txt", "./sub/../in.txt", "hard.txt", "soft.txt"}) {
        const run_result r = run({"in.txt", output});
        EXPECT_EQ(r.out, cannot_write(output) + conversion()) << output;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read_file(dir / "in.txt"), story) << output;
    }
}

TEST_F(Cli, WriteErrorIsReportedAfterTheConversion)
{
    // /dev/full can be opened but fails each write with no space left, so the error comes after
    // the opening has succeeded.
    const run_result r = run({"in.txt", "/dev/full"});
    EXPECT_EQ(r.out, conversion("", error_writing("/dev/full")));
    EXPECT_EQ(r.status, 1);
}

TEST_F(Cli, ReadErrorEndsTheConversionAndIsReported)
{
    // Reading a process's own memory at offset 0 fails, as nothing is mapped there.
    const run_result r = run({"/proc/self/mem", "out.txt"});
    EXPECT_EQ(r.out, conversion("", error_reading("/proc/self/mem")));
    EXPECT_EQ(r.status, 1);
    // The file exists and is empty: it is created even though the first read fails.
    EXPECT_EQ(read_file(dir / "out.txt"), "");
}

TEST_F(Cli, EveryByteValuePassesThrough)
{
    std::string all;
    // Letters are left out because they would join the words put next to them; the other 204
    // values remain. The byte before the first mad is 0xFF, which must not count as part of the
    // word.
    for (int byte = 0; byte < 256; ++byte)
        if (!(byte >= 'A' && byte <= 'Z') && !(byte >= 'a' && byte <= 'z'))
            all += static_cast<char>(byte);
    // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
    // e is one. Translation has to carry on past that byte.
    const std::string input = all
        + "mad\r\r\nmad\x1A"
          "end"
        + all;
    write_file(dir / "in.txt", input);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_EQ(read_file(dir / "out.txt"),
              all
                  + "bezoomny\r\r\nbezoomny\x1A"
                    "end"
                  + all);
}

TEST_F(Cli, ShowsTheTranslationAsTheInputArrives)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::promise<void> first_word;
    // set_value() throws when called a second time, and the callback can run again after the word
    // has been seen.
    bool first_word_told = false;
    bool shown_while_open = false;
    run_result r;
    {
        const fifo_writer writer(fifo, [&, shown = first_word.get_future().share()](int fd) {
            platform::write_all(fd, "mad ");
            // The first word must show while the writer still holds the input open.
            shown_while_open = shown.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            // Written even when the wait has timed out: its 20 seconds lie well within the
            // program's limit of 60, so the run can still end normally and the failure shows in
            // shown_while_open.
            platform::write_all(fd, "mad");
        });
        r = run_velkor({"fifo"}, dir.path(), {.time_limit_seconds = 60}, [&](std::string_view out) {
            if (!first_word_told && out.find("bezoomny ") != std::string_view::npos) {
                first_word_told = true;
                first_word.set_value();
            }
        });
    }
    EXPECT_TRUE(shown_while_open);
    EXPECT_EQ(r.out, no_outfile + conversion("bezoomny bezoomny"));
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace velkor::test
