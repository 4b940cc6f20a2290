// Runs the built velkor-filter as a pipeline runs it: the rules of each option on standard input and on
// files, -c against velkor's own output files, and every way a file or standard output can fail.

#include "filter/translate_chunks.hpp"
#include "platform/fd_io.hpp"
#include "support/changelog.hpp"
#include "support/expected_output.hpp"
#include "support/fifo_writer.hpp"
#include "support/run_velkor.hpp"

#include <velkor/velkor.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using output = run_options::output;
using errors = run_options::errors;

const std::string usage_hint = "Try 'velkor-filter --help' for more information.\n";

class Filter : public ::testing::Test {
protected:
    run_result run(const std::vector<std::string>& args, run_options options = {})
    {
        options.stderr_to = errors::captured;
        return run_program(VELKOR_FILTER_BINARY, args, dir.path(), options);
    }

    run_result run(const std::vector<std::string>& args, const std::string& input)
    {
        return run(args, run_options{.input = input});
    }

    temp_dir dir;
};

TEST_F(Filter, TranslatesALineFromAPipeAndPrintsNothingElse)
{
    const run_result r = run({}, "The GIRL said café\n"s);
    EXPECT_EQ(r.out, "The DIZZIKA skabbited café\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The pipeline rules, case by case, through the program's options.
TEST_F(Filter, PipelineRules)
{
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    } cases[] = {
        // Every case pattern of a known word: all capitals (two letters or more), a capital first, or neither.
        {{}, "girl Girl GIRL gIRL GiRl gIrL giRL", "dizzika Dizzika DIZZIKA dizzika Dizzika dizzika dizzika"},
        {{}, "go Go GO gO", "ivvoy Ivvoy IVVOY ivvoy"},
        // A replacement of several words takes the case pattern as a whole.
        {{}, "HEAVEN Heaven heaven", "BOG AND ALL HIS ANGELS Bog and all his angels bog and all his angels"},
        // Unknown words of every case pattern pass as they are, never lowercased.
        {{}, "NASA Nasa nasa nASA eBay qqq", "NASA Nasa nasa nASA eBay qqq"},
        // One-letter words: none is in the vocabulary, so each passes, whatever its case.
        {{}, "a A I i x X z", "a A I i x X z"},
        // A byte above 0x7F at the start, in the middle or at the end keeps the whole word as it is, in UTF-8...
        {{}, "égirl giérl girlé café manœuvre GIRLÉ girl", "égirl giérl girlé café manœuvre GIRLÉ dizzika"},
        // ... and in Latin-1, or alone.
        {{}, "\xE9girl gi\xE9rl girl\xE9 \xFF girl", "\xE9girl gi\xE9rl girl\xE9 \xFF dizzika"},
        // Every other byte separates words and passes unchanged.
        {{}, "girl's GIRL-girl r2d2 girl,girl\r\n\t", "dizzika's DIZZIKA-dizzika r2d2 dizzika,dizzika\r\n\t"},
        {{}, "\0girl\0"s, "\0dizzika\0"s},
        {{}, std::string(100, 'G') + " girl", std::string(100, 'G') + " dizzika"},
        // A word across the end of a 256 KiB read is still one word.
        {{}, std::string((1 << 18) - 2, ' ') + "Girl GIRL", std::string((1 << 18) - 2, ' ') + "Dizzika DIZZIKA"},
        // The way back, with the same rules; the first matching row wins.
        {{"-n"}, "Dizzika DIZZIKA dIzZiKa", "Girl GIRL girl"},
        {{"--to-english"}, "FIST Rooker bezoomny WONK", "PUNCH Fist mad MUMBLE"},
        {{"-n"}, "CAFÉ dizzikaé édizzika NASA girl", "CAFÉ dizzikaé édizzika NASA girl"},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args, c.input);
        EXPECT_EQ(r.out, c.expected) << "input: " << c.input;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Filter, OptionsEndAtDoubleDashAndMayFollowFiles)
{
    write_file(dir / "-n", "girl\n");
    write_file(dir / "in.txt", "dizzika\n");
    EXPECT_EQ(run({"--", "-n"}, ""s).out, "dizzika\n");
    EXPECT_EQ(run({"in.txt", "-n"}, ""s).out, "girl\n");
}

// Inputs on which the two rule sets differ, and which cover long words and every byte value.
std::vector<std::string> classic_inputs()
{
    std::string every_byte;
    for (int byte = 0; byte < 256; ++byte) {
        every_byte += static_cast<char>(byte);
        every_byte += "girl";
    }
    std::vector<std::string> inputs = {
        "The GIRL said café, HEAVEN and NASA. Mad DIZZIKA dizzikas\r\n",
        every_byte,
        std::string(100, 'a') + " " + std::string(100, 'Z') + " Mad" + std::string(97, 'x') + " girl",
        std::string(100, 'm') + "ad mad" + std::string(100, 'M'),
    };
    for (const fs::directory_entry& seed : fs::directory_iterator(VELKOR_FUZZ_CORPUS))
        inputs.push_back(read_file(seed.path()));
    return inputs;
}

// -c gives the bytes that `velkor IN OUT` writes into OUT, in both directions, from a pipe and from a file.
TEST_F(Filter, ClassicIsVelkorsOutputFile)
{
    for (const std::string& input : classic_inputs()) {
        write_file(dir / "in.txt", input);
        for (const std::vector<std::string>& direction : {std::vector<std::string>{}, {"-n"}}) {
            std::vector<std::string> velkor_args = direction;
            velkor_args.insert(velkor_args.end(), {"in.txt", "out.txt"});
            ASSERT_EQ(run_velkor(velkor_args, dir.path()).status, 0);
            const std::string expected = read_file(dir / "out.txt");

            std::vector<std::string> args = direction;
            args.push_back("-c");
            const run_result piped = run(args, input);
            EXPECT_EQ(piped.out, expected) << "input: " << input;
            EXPECT_EQ(piped.status, 0);
            args.push_back("in.txt");
            EXPECT_EQ(run(args).out, expected) << "input: " << input;
        }
    }
    // The inputs above tell the rule sets apart, so the comparison does not pass for the default rules too.
    const std::string story = classic_inputs().front();
    EXPECT_NE(run({"-c"}, story).out, run({}, story).out);
}

// Each file is a text of its own, in the order given; "-" is standard input, at its end the second time.
TEST_F(Filter, SeveralFilesWithStandardInputAmongThem)
{
    write_file(dir / "a.txt", "Mad girl\ngi");
    write_file(dir / "b.txt", "rl HEAVEN\n");
    const run_result r = run({"a.txt", "-", "b.txt", "-"}, "friends\n"s);
    EXPECT_EQ(r.out,
              "Bezoomny dizzika\ngi"
              "drubniks\n"
              "rl BOG AND ALL HIS ANGELS\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run({"-"}, "girl"s).out, "dizzika");
}

TEST_F(Filter, UsageErrors)
{
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-x"}, "velkor-filter: invalid option -- 'x'\n"},
        {{"in.txt", "-nq"}, "velkor-filter: invalid option -- 'q'\n"},
        {{"--bogus"}, "velkor-filter: unrecognized option '--bogus'\n"},
        {{"--list=3"}, "velkor-filter: option '--list' doesn't allow an argument\n"},
        {{"-j"}, "velkor-filter: option requires an argument -- 'j'\n"},
        {{"-j", "0"}, "velkor-filter: invalid number of jobs '0': a whole number from 1 to 64 is needed\n"},
        {{"--jobs=65"}, "velkor-filter: invalid number of jobs '65': a whole number from 1 to 64 is needed\n"},
        {{"-j2x", "in.txt"}, "velkor-filter: invalid number of jobs '2x': a whole number from 1 to 64 is needed\n"},
        {{"--jobs", "-1"}, "velkor-filter: invalid number of jobs '-1': a whole number from 1 to 64 is needed\n"},
    };
    write_file(dir / "in.txt", "girl\n");
    for (const auto& c : cases) {
        const run_result r = run(c.args, "girl\n"s);
        EXPECT_EQ(r.err, c.err + usage_hint);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 2);
    }
}

// A file that cannot be opened or read is reported, and the others are still translated.
TEST_F(Filter, FilesThatCannotBeReadAreReportedAndSkipped)
{
    write_file(dir / "a.txt", "girl\n");
    fs::create_directory(dir / "folder");
    const run_result r = run({"a.txt", "missing.txt", "folder", "-", "a.txt"}, "mad\n"s);
    EXPECT_EQ(r.out, "dizzika\nbezoomny\ndizzika\n");
    EXPECT_EQ(r.err,
              "velkor-filter: missing.txt: "s + std::strerror(ENOENT)
                  + "\nvelkor-filter: folder: " + std::strerror(EISDIR) + "\n");
    EXPECT_EQ(r.status, 1);
}

// A standard input closed when the program starts (`velkor-filter <&-`) is an input that cannot be read, as
// for cat; the files around it are still translated.
TEST_F(Filter, ClosedStandardInputIsABadDescriptor)
{
    write_file(dir / "a.txt", "girl\n");
    const std::string bad = "velkor-filter: -: "s + std::strerror(EBADF) + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{"-"}, ""},
        {{"a.txt", "-", "a.txt"}, "dizzika\ndizzika\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args, {.stdin_closed = true});
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, bad) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, 1) << ::testing::PrintToString(c.args);
    }
}

// A file name in a message is quoted as a shell would need it typed, on a terminal or not: the bytes that
// need it only, control bytes and bytes that are no character of the locale as $'...' escapes, so that a
// name cannot drive the terminal that shows the message.
TEST_F(Filter, FileNamesInMessagesAreQuotedForTheShell)
{
    const struct {
        std::string name;
        std::string_view locale;
        std::string shown;
    } cases[] = {
        {"plain-name_1.txt", "C", "plain-name_1.txt"},
        {"/nonexistent/\x1B[31mRED", "C", R"('/nonexistent/'$'\033''[31mRED')"},
        {"with space", "C", "'with space'"},
        {"a:b", "C", "'a:b'"},
        {"tab\there\n", "C", R"('tab'$'\t''here'$'\n')"},
        {"\x01\x7F", "C", R"(''$'\001\177')"},
        {"$HOME*?", "C", "'$HOME*?'"},
        {R"(a\b)", "C", R"('a\b')"},
        // Special only at the start, or alone.
        {"~home", "C", "'~home'"},
        {"a~b#c", "C", "a~b#c"},
        {"{", "C", "'{'"},
        {"a{b}]", "C", "a{b}]"},
        // A single quote: in double quotes where nothing else needs more, escaped otherwise.
        {"it's", "C", R"("it's")"},
        {"it's @home", "C", R"("it's @home")"},
        {"it's a $", "C", R"('it'\''s a $')"},
        {"it's\x1B", "C", R"('''it'\''s'$'\033')"},
        {"\x1B'", "C", R"(''$'\033'\''')"},
        // Bytes above 0x7F: a character of a UTF-8 locale passes, a control character or a stray byte does not.
        {"caf\xC3\xA9", "C.UTF-8", "caf\xC3\xA9"},
        {"caf\xC3\xA9", "C", R"('caf'$'\303\251')"},
        {"\xC2\x85 \xE9", "C.UTF-8", R"(''$'\302\205'' '$'\351')"},
        {"", "C", "''"},
    };
    for (const auto& c : cases) {
        const run_result r = run({c.name}, {.locale = c.locale});
        EXPECT_EQ(r.err, "velkor-filter: " + c.shown + ": " + std::strerror(ENOENT) + "\n") << c.shown;
        EXPECT_EQ(r.status, 1);
    }
    write_file(dir / "it's", "girl\n");
    const run_result refused = run({"it's"}, {.stdout_to = output::appended, .stdout_file = "it's"});
    EXPECT_EQ(refused.err, "velkor-filter: \"it's\": input file is output file\n");
}

// `velkor-filter f >> f` would read its own output for ever; the file is refused and does not grow.
TEST_F(Filter, RefusesTheFileStandardOutputWritesInto)
{
    write_file(dir / "f", "girl\n");
    write_file(dir / "a.txt", "mad\n");
    const run_options into_f{.stdout_to = output::appended, .stdout_file = "f"};
    const run_result alone = run({"f"}, into_f);
    EXPECT_EQ(alone.err, "velkor-filter: f: input file is output file\n");
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(read_file(dir / "f"), "girl\n");

    const run_result among_others = run({"a.txt", "f", "a.txt"}, into_f);
    EXPECT_EQ(among_others.err, "velkor-filter: f: input file is output file\n");
    EXPECT_EQ(among_others.status, 1);
    EXPECT_EQ(read_file(dir / "f"), "girl\nbezoomny\nbezoomny\n");
}

// Memory runs out before the translation can start (`ulimit -v`): a message and status 1, nothing written.
TEST_F(Filter, MemoryRunsOutBeforeTheTranslation)
{
    const std::size_t least = least_address_space_kib(VELKOR_FILTER_BINARY, {"-V"}, dir.path());
    if (least == 0)
        GTEST_SKIP() << "velkor-filter does not run in 1 GiB of address space";
    // A little more than the version needs, far less than the translation's buffers.
    const run_result r = run({}, run_options{.input = "girl\n", .address_space_kib = least + 16});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velkor-filter: out of memory\n");
    EXPECT_EQ(r.status, 1);
}

// A failing standard output is reported once, however much is left to write, and ends the program.
TEST_F(Filter, FailingStandardOutput)
{
    std::string big;
    while (big.size() < (4 << 20))
        big += "The mad girl laughed.\n";
    write_file(dir / "big.txt", big);
    const struct {
        const char* what;
        run_options options;
        std::string err;
        int status;
    } cases[] = {
        {"closed", {.stdout_to = output::closed}, stdout_failure("velkor-filter", EBADF), 1},
        {"full", {.stdout_to = output::full}, stdout_failure("velkor-filter", ENOSPC), 1},
        {"a pipe that closes, SIGPIPE ignored",
         {.stdout_limit = 10, .sigpipe_ignored = true},
         stdout_failure("velkor-filter", EPIPE),
         1},
        {"a pipe that closes", {.stdout_limit = 10}, "", 128 + SIGPIPE},
    };
    for (const auto& c : cases) {
        const run_result r = run({"big.txt", "-", "big.txt"}, run_options(c.options));
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
    }
}

TEST_F(Filter, Help)
{
    const run_result r = run({"--help", "--bogus"});
    EXPECT_TRUE(r.out.starts_with("Usage: velkor-filter [OPTION]... [FILE]...\n")) << r.out;
    for (const char* option :
         {"-n, --to-english", "-c, --classic", "    --progress", "-l, --list", "-h, --help", "-V, --version"})
        EXPECT_NE(r.out.find("\n  "s + option + "  "), std::string::npos) << option;
    EXPECT_TRUE(r.out.ends_with("\nReport bugs to: oswin@velkor.example.org\n"
                                "velkor home page: <https://velkor.example.org/>\n"
                                "Full documentation: man velkor-filter\n"))
        << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run({"-h"}).out, r.out);
}

// On an 80-column terminal no line of the help wraps, nor ends in its last column, where some terminals wrap
// too: the help is ASCII, one column a byte.
TEST_F(Filter, HelpFitsEightyColumns)
{
    std::istringstream help(run({"--help"}).out);
    for (std::string line; std::getline(help, line);) {
        EXPECT_LT(line.size(), 80U) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= ' ' && c < 0x7F; }))
            << line;
    }
}

TEST_F(Filter, Version)
{
    for (const char* option : {"-V", "--version"}) {
        const run_result r = run({option});
        EXPECT_TRUE(r.out.starts_with("velkor-filter (velkor) " + changelog_version() + "\nCopyright (C) ")) << r.out;
        EXPECT_EQ(r.status, 0);
    }
}

// The whole vocabulary in table order, one pair a line, no paging even without a terminal to page on.
TEST_F(Filter, List)
{
    std::string expected;
    for (std::size_t row = 0; row < velkor::vocabulary_size(); ++row) {
        const velkor::word_pair pair = velkor::vocabulary_pair(row);
        expected += std::string(pair.english) + "\t" + std::string(pair.velkor) + "\n";
    }
    for (const char* option : {"-l", "--list"}) {
        const run_result r = run({option}, run_options{.stdin_closed = true});
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 563);
    EXPECT_EQ(run({"-l"}, run_options{.stdout_to = output::full}).status, 1);
}

// A line from a pipe comes out before the next one is read, as in `tail -f log | velkor-filter`.
TEST_F(Filter, WritesEachPieceBeforeReadingTheNext)
{
    const fs::path fifo = dir / "in.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::promise<void> first_line;
    bool first_line_told = false;
    bool shown_before_more = false;
    run_result r;
    {
        const fifo_writer writer(fifo, [&, shown = first_line.get_future().share()](int fd) {
            platform::write_all(fd, "girl\n");
            shown_before_more = shown.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            platform::write_all(fd, "mad\n");
        });
        r = run_program(VELKOR_FILTER_BINARY, {"in.fifo"}, dir.path(), {.stderr_to = errors::captured},
                        [&](std::string_view out) {
                            if (!first_line_told && out == "dizzika\n") {
                                first_line_told = true;
                                first_line.set_value();
                            }
                        });
    }
    EXPECT_TRUE(shown_before_more);
    EXPECT_EQ(r.out, "dizzika\nbezoomny\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// `size` bytes of one sentence of 59 bytes over and over: pieces of any power of two end inside its words.
std::string sentences_of(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "The Mad girl's brother laughed at the policeman, bezoomny. ";
    text.resize(size);
    return text;
}

// A text of several chunks whose chunks' nominal ends fall, one after another, inside a short word, inside
// runs of capitals longer than any key (the first letter of a run is kept under -c, the rest lowered, so a
// run taken up again as a new word shows), at the start of runs of 16 to 18 letters, about the window a
// chunk's end is looked for in, inside a run of bytes above 0x7F, and around words in capitals.
std::string text_cut_everywhere()
{
    const struct {
        std::string bytes;
        std::size_t lead;  // how far before the nominal end they start
    } around_cuts[] = {
        {"go madly", 5},
        {std::string(100, 'Q') + " mad", 60},
        {std::string(40, 'Z'), 0},
        {std::string(16, 'Y') + " mad", 0},
        {std::string(17, 'X') + " mad", 0},
        {std::string(18, 'W') + " mad", 0},
        {"caf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 girl", 9},
        {"GIRL. MAD", 5},
        {"HEAVEN's", 3},
    };
    std::string text;
    for (std::size_t k = 0; k < std::size(around_cuts); ++k) {
        const std::size_t cut = (k + 1) * filter::chunk_size;
        while (text.size() < cut - around_cuts[k].lead)
            text += "The Mad girl's brother laughed at the policeman, bezoomny. ";
        text.resize(cut - around_cuts[k].lead);
        text += around_cuts[k].bytes;
    }
    text += " and THE END";
    return text;
}

// Any number of jobs gives what one does, and what the library gives, under both rules and both ways.
TEST_F(Filter, JobsGiveTheTranslationOfOne)
{
    const struct {
        std::string name;
        std::string text;
    } texts[] = {
        {"cut everywhere", text_cut_everywhere()},
        {"two chunks exactly", std::string(2 * filter::chunk_size, 'm')},
        // A run longer than any key across the cut into the last chunk, ending in a word of the vocabulary.
        {"a long run into the last chunk",
         std::string(filter::chunk_size - 5, ' ') + std::string(22, 'q') + "mad Mad end\n"},
        // A file small enough for one thread, read in several pieces whose ends fall inside words.
        {"a megabyte of sentences", sentences_of(1000000)},
        {"empty", ""},
    };
    for (const auto& t : texts) {
        write_file(dir / "in.txt", t.text);
        for (const velkor::rules rules : {velkor::rules::pipeline, velkor::rules::classic}) {
            for (const direction from : {direction::english_to_velkor, direction::velkor_to_english}) {
                std::vector<std::string> flags;
                if (rules == velkor::rules::classic)
                    flags.emplace_back("-c");
                if (from == direction::velkor_to_english)
                    flags.emplace_back("-n");
                const std::string expected = velkor::translate(t.text, from, rules);
                for (const std::vector<std::string>& jobs :
                     std::vector<std::vector<std::string>>{{"-j", "1"}, {"-j", "2"}, {"--jobs=3"}, {"-j4"}, {}}) {
                    std::vector<std::string> args = flags;
                    args.insert(args.end(), jobs.begin(), jobs.end());
                    args.emplace_back("in.txt");
                    const run_result r = run(args);
                    EXPECT_TRUE(r.out == expected) << t.name << ", " << ::testing::PrintToString(args) << ": "
                                                   << r.out.size() << " bytes, not " << expected.size();
                    EXPECT_EQ(r.status, 0);
                }
            }
        }
    }
    // From a pipe, which one thread reads as it comes, whatever -j says.
    const std::string text = text_cut_everywhere();
    EXPECT_TRUE(run({"-j", "4"}, text).out == velkor::translate(text, direction::english_to_velkor, rules::pipeline));
}

// The threads start where standard input stands and leave it where they stopped reading, as one thread does,
// for the readers before and after them in a shell's `{ ...; } < file`.
TEST_F(Filter, ThreadsKeepStandardInputsPlace)
{
    const std::string text = text_cut_everywhere();
    write_file(dir / "in.txt", text);
    const std::string whole = velkor::translate(text, direction::english_to_velkor, rules::pipeline);
    const std::string rest = velkor::translate(text.substr(1000000), direction::english_to_velkor, rules::pipeline);
    const std::string skip = "dd bs=1000000 count=1 of=/dev/null 2>/dev/null; ";
    const struct {
        std::string script;  // $0 is velkor-filter, $1 its -j
        std::string out;
    } cases[] = {
        {"{ " + skip + "\"$0\" $1; } < in.txt", rest},
        {"\"$0\" $1 - - < in.txt", whole},
        {"{ \"$0\" $1 >/dev/null; wc -c; } < in.txt", "0\n"},
        {"{ " + skip + "\"$0\" $1 >/dev/null; wc -c; } < in.txt", "0\n"},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"-j1", "-j2", "-j3", "-j15", ""}) {
            const run_result r = run_program("/bin/sh", {"-c", c.script, VELKOR_FILTER_BINARY, jobs}, dir.path(),
                                             {.stderr_to = errors::captured});
            EXPECT_TRUE(r.out == c.out) << c.script << ", " << jobs << ": " << r.out.size() << " bytes, not "
                                        << c.out.size();
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.status, 0);
        }
    }
}

// A byte that cannot be read ends the text where it stands, whatever the number of jobs: what comes before it
// is translated as one thread translates it, then the error is reported.
TEST_F(Filter, ReadErrorEndsTheTextWhereItIsWhateverTheJobs)
{
    const std::string text = text_cut_everywhere();
    write_file(dir / "in.txt", text);
    const std::string reported = "velkor-filter: in.txt: "s + std::strerror(EIO) + "\n";
    // At the start, inside a chunk, where chunks meet, just past the start of a chunk (inside the window the
    // chunk before reads past its end), at the last byte.
    for (const std::size_t bad :
         {std::size_t{0}, std::size_t{3000000}, 4 * filter::chunk_size, 5 * filter::chunk_size + 7, text.size() - 1}) {
        const std::string expected
            = velkor::translate(text.substr(0, bad), direction::english_to_velkor, rules::pipeline);
        for (const std::vector<std::string>& jobs :
             std::vector<std::vector<std::string>>{{"-j", "1"}, {"-j", "2"}, {"-j", "4"}, {"-j", "15"}, {}}) {
            std::vector<std::string> args = jobs;
            args.emplace_back("in.txt");
            const run_result r = run(args, {.read_fails_at = bad});
            EXPECT_TRUE(r.out == expected) << "bad byte " << bad << ", " << ::testing::PrintToString(jobs) << ": "
                                           << r.out.size() << " bytes, not " << expected.size();
            EXPECT_EQ(r.err, reported) << "bad byte " << bad << ", " << ::testing::PrintToString(jobs);
            EXPECT_EQ(r.status, 1);
        }
    }
}

// Files of less than a piece, read on before their text is delivered: a read error in one ends its text where
// it stands, even at the file's very end, and the files after it are translated as ever.
TEST_F(Filter, ReadErrorInASmallFileEndsOnlyItsText)
{
    constexpr std::size_t bad = 1000;
    std::string sentences;
    while (sentences.size() < 3 * bad)
        sentences += "The Mad girl's brother laughed at the policeman. ";
    const struct {
        const char* name;
        std::string text;
        std::size_t read;  // the bytes before the read fails, or npos
    } files[] = {
        {"short.txt", sentences.substr(0, bad / 2), std::string::npos},
        {"longer.txt", sentences.substr(0, 2 * bad), bad},
        {"ends-at-the-bad-byte.txt", sentences.substr(7, bad), bad},
        {"after.txt", sentences.substr(3, bad - 1), std::string::npos},
    };
    std::vector<std::string> args;
    std::string expected;
    std::string reported;
    for (const auto& f : files) {
        write_file(dir / f.name, f.text);
        args.emplace_back(f.name);
        expected += velkor::translate(f.text.substr(0, f.read), direction::english_to_velkor, rules::pipeline);
        if (f.read != std::string::npos)
            reported += "velkor-filter: "s + f.name + ": " + std::strerror(EIO) + "\n";
    }
    const run_result r = run(args, {.read_fails_at = bad});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, reported);
    EXPECT_EQ(r.status, 1);
}

// Memory too short for the threads' chunks (`ulimit -v`): fewer threads, down to one, give the same text, and
// only a -j that asked for more says so.
TEST_F(Filter, FewerJobsWhereMemoryIsShort)
{
    std::string text;
    while (text.size() < 6 * filter::chunk_size)
        text += "The mad girl laughed at the policeman. ";
    write_file(dir / "mid.txt", text);
    const std::size_t least = least_address_space_kib(VELKOR_FILTER_BINARY, {"-j", "1", "mid.txt"}, dir.path());
    if (least == 0)
        GTEST_SKIP() << "velkor-filter does not run in 1 GiB of address space";
    const std::string expected = velkor::translate(text, direction::english_to_velkor, rules::pipeline);
    const struct {
        std::vector<std::string> args;
        std::string said;     // how standard error starts
        std::string planned;  // the jobs that would have run, at most the eight that translate at once
    } cases[] = {
        {{"mid.txt"}, "", ""},
        {{"-j", "4", "mid.txt"}, "velkor-filter: mid.txt: ran with ", "4"},
        {{"-j", "64", "mid.txt"}, "velkor-filter: mid.txt: ran with ", "8"},
    };
    for (const std::size_t more_kib : {1024, 16 * 1024}) {
        for (const auto& c : cases) {
            const run_result r = run(c.args, {.address_space_kib = least + more_kib});
            const std::string args
                = ::testing::PrintToString(c.args) + " in " + std::to_string(least + more_kib) + " KiB";
            EXPECT_TRUE(r.out == expected) << args << ": " << r.out.size() << " bytes, not " << expected.size();
            EXPECT_EQ(r.status, 0) << args << ": " << r.err;
            EXPECT_TRUE(r.err.starts_with(c.said)) << args << ": " << r.err;
            if (!c.said.empty())
                EXPECT_NE(r.err.find(" instead of " + c.planned + ": "), std::string::npos) << args << ": " << r.err;
            else
                EXPECT_EQ(r.err, "") << args;
        }
    }
}

// The manual's bound, 24 MiB of chunks and translations whatever the number of jobs, holds for every -j and
// for a text whose translation is three and a half times as long ("sex " repeated, "in-out in-out "). The test holds no
// text itself: a child's peak counts what the test held when it forked.
TEST_F(Filter, MemoryIsBoundedWhateverTheJobs)
{
    if (least_address_space_kib(VELKOR_FILTER_BINARY, {"-V"}, dir.path()) == 0)
        GTEST_SKIP() << "a sanitizer build's memory is not the program's";
    {
        std::ofstream grows(dir / "grows.txt", std::ios::binary);
        for (std::size_t n = 0; n < 32 * filter::chunk_size; n += 4)
            grows << "sex ";
    }
    const run_options to_file{.stdout_to = output::file, .stdout_file = "out.txt"};
    const run_result one = run({"-j", "1", "grows.txt"}, to_file);
    ASSERT_EQ(one.status, 0);
    for (const char* jobs : {"2", "4", "8", "15", "64"}) {
        const run_result r = run({"-j", jobs, "grows.txt"}, to_file);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(fs::file_size(dir / "out.txt"), fs::file_size(dir / "grows.txt") / 4 * 14);
        EXPECT_LE(r.peak_rss_kib, one.peak_rss_kib + 24 * 1024)
            << "-j " << jobs << ": " << r.peak_rss_kib << " KiB, -j 1 " << one.peak_rss_kib << " KiB";
    }
}

// Memory stays flat in the input size, with one thread and with the threads chosen for a large file. The
// test holds neither text itself: a child's peak counts what the test held when it forked.
TEST_F(Filter, MemoryIsFlatInTheInputSize)
{
    std::string piece;
    while (piece.size() < 8 * filter::chunk_size)
        piece += "The mad girl laughed.\n";
    write_file(dir / "small.txt", piece);
    {
        std::ofstream large(dir / "large.txt", std::ios::binary);
        for (int i = 0; i < 8; ++i)
            large << piece;
    }
    piece = std::string();
    for (const std::vector<std::string>& jobs : std::vector<std::vector<std::string>>{{"-j", "1"}, {}}) {
        std::vector<std::string> small_args = jobs;
        small_args.emplace_back("small.txt");
        std::vector<std::string> large_args = jobs;
        large_args.emplace_back("large.txt");
        const run_result small = run(small_args, {.stdout_to = output::appended, .stdout_file = "small.out"});
        const run_result large = run(large_args, {.stdout_to = output::appended, .stdout_file = "large.out"});
        ASSERT_EQ(large.status, 0);
        EXPECT_EQ(fs::file_size(dir / "large.out"), 8 * fs::file_size(dir / "small.out"));
        EXPECT_LT(large.peak_rss_kib, small.peak_rss_kib + 4 * 1024)
            << ::testing::PrintToString(jobs) << ": 64 MB took " << large.peak_rss_kib << " KiB, 8 MB "
            << small.peak_rss_kib << " KiB";
        fs::remove(dir / "small.out");
        fs::remove(dir / "large.out");
    }
}

}  // namespace
}  // namespace velkor::test
