// Keeps README.md and the manual pages true to the built programs: the sessions they show are replayed, each
// manual's OPTIONS section names the options of its program's help, and the manuals and the changelog name the
// version that project(VERSION) gives.

#include "platform/cp437.hpp"
#include "support/changelog.hpp"
#include "support/documents.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;

const fs::path readme = fs::path(VELKOR_SOURCE_DIR) / "README.md";
const fs::path manual = fs::path(VELKOR_SOURCE_DIR) / "man" / "velkor.1";
const fs::path filter_manual = fs::path(VELKOR_SOURCE_DIR) / "man" / "velkor-filter.1";

// The text that the manual's roff escapes stand for; an escape not listed here stays as it is.
std::string unescape_roff(std::string_view line)
{
    static constexpr std::pair<std::string_view, std::string_view> escapes[]
        = {{"\\(aq", "'"}, {"\\('e", "\xC3\xA9"}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}};
    std::string text;
    while (!line.empty()) {
        bool replaced = false;
        for (const auto& [escape, meaning] : escapes) {
            if (line.starts_with(escape)) {
                text += meaning;
                line.remove_prefix(escape.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += line.front();
            line.remove_prefix(1);
        }
    }
    return text;
}

// What a UTF-8 terminal shows of velkor's output. The sessions' own text is ASCII, which is the same in code
// page 437, so converting the whole output changes only velkor's banner.
std::string as_terminal_shows(const std::string& out)
{
    std::string shown;
    platform::append_cp437_as_utf8(out, shown);
    return shown;
}

struct step {
    std::string command;
    std::string shown;  // the lines after the command, each with its line end
};

std::vector<step> steps_of(const block& session)
{
    std::vector<step> steps;
    for (const std::string& line : session) {
        if (line.starts_with("$ "))
            steps.push_back({line.substr(2), {}});
        else if (steps.empty())
            ADD_FAILURE() << "a session starts with a command, not with: " << line;
        else
            steps.back().shown += line + "\n";
    }
    return steps;
}

// `velkor-filter ARGS`, or `echo 'TEXT' | velkor-filter ARGS` with TEXT and a line end on standard input.
struct filter_command {
    std::string input;
    std::vector<std::string> args;
};

std::optional<filter_command> as_filter_command(const std::string& command)
{
    static const std::regex form(R"(^(?:echo '([^']*)' \| )?velkor-filter((?: \S+)*)$)");
    std::smatch m;
    if (!std::regex_match(command, m, form))
        return std::nullopt;
    return filter_command{m[1].matched ? m[1].str() + "\n" : "", words_of(m[2].str())};
}

// Replays a session in a fresh directory. `cat` of a file that does not exist yet makes it from the lines
// shown, as the user who wrote it would have; `cat` of a file that exists checks it. `velkor` runs the built
// program and checks what it shows: nothing when its output goes to /dev/null; velkor-filter commands run
// the built velkor-filter. Returns how many commands of the two programs ran.
int replay(const block& session)
{
    const temp_dir dir;
    int runs = 0;
    for (const step& s : steps_of(session)) {
        SCOPED_TRACE("$ " + s.command);
        std::vector<std::string> words = words_of(s.command);
        const bool discarded = !words.empty() && words.back() == ">/dev/null";
        if (discarded)
            words.pop_back();
        if (words.size() == 2 && words[0] == "cat" && !discarded) {
            const fs::path file = dir / words[1];
            if (fs::exists(file))
                EXPECT_EQ(read_file(file), s.shown);
            else
                write_file(file, s.shown);
        } else if (!words.empty() && words[0] == "velkor") {
            const run_result r = run_velkor({words.begin() + 1, words.end()}, dir.path());
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(discarded ? std::string() : as_terminal_shows(r.out), s.shown);
            ++runs;
        } else if (const std::optional<filter_command> filter = as_filter_command(s.command)) {
            const run_result r
                = run_program(VELKOR_FILTER_BINARY, filter->args, dir.path(), run_options{.input = filter->input});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, s.shown);
            ++runs;
        } else {
            ADD_FAILURE() << "a session can only be replayed with cat FILE, velkor ARGS and velkor-filter ARGS, "
                             "the last one perhaps after echo 'TEXT' |";
        }
    }
    return runs;
}

// Letters that follow an option's dash in `text`, as `pattern` finds them.
std::set<char> option_letters(const std::string& text, const std::regex& pattern)
{
    std::set<char> letters;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        letters.insert((*it)[1].str().front());
    return letters;
}

// The tag lines of the manual's OPTIONS section: each line after a .TP.
std::string option_tags(const block& lines)
{
    std::string tags;
    bool in_options = false;
    bool after_tp = false;
    for (const std::string& line : lines) {
        if (line.starts_with(".SH "))
            in_options = line == ".SH OPTIONS";
        else if (in_options && after_tp)
            tags += line + "\n";
        after_tp = line == ".TP";
    }
    return tags;
}

// The version has one source, project(VERSION); what is written by hand about it must follow.
TEST(Docs, ManualsAndChangelogNameTheProjectVersion)
{
    EXPECT_EQ(changelog_version(), VELKOR_PROJECT_VERSION) << "packaging/changelog needs an entry for the version";
    const std::regex title(R"re(^\.TH [A-Z-]+ [1-9] [0-9]{4}-[0-9]{2}-[0-9]{2} "(lib)?velkor ([^"]*)" )re");
    for (const char* page : {"velkor.1", "velkor-filter.1", "velkor.3", "velkor-vocabulary.5"}) {
        const block lines = lines_of(fs::path(VELKOR_SOURCE_DIR) / "man" / page);
        std::smatch th;
        ASSERT_TRUE(!lines.empty() && std::regex_search(lines.front(), th, title)) << page << " has no .TH line";
        EXPECT_EQ(th[2].str(), VELKOR_PROJECT_VERSION) << page;
    }
}

TEST(Docs, ReadmeSessionsShowWhatVelkorShows)
{
    const std::vector<block> sessions = blocks_between(lines_of(readme), "```console", "```");
    ASSERT_FALSE(sessions.empty()) << "README.md shows no ```console session";
    for (const block& session : sessions)
        EXPECT_GT(replay(session), 0);
}

// Replays every .EX example of the manual page `page`.
void replay_examples_of(const fs::path& page)
{
    block lines;
    for (const std::string& line : lines_of(page))
        lines.push_back(unescape_roff(line));
    const std::vector<block> sessions = blocks_between(lines, ".EX", ".EE");
    ASSERT_FALSE(sessions.empty()) << page << " shows no .EX example";
    for (const block& session : sessions)
        EXPECT_GT(replay(session), 0);
}

TEST(Docs, ManualExamplesShowWhatVelkorDoes)
{
    replay_examples_of(manual);
}

TEST(Docs, FilterManualExamplesShowWhatVelkorFilterDoes)
{
    replay_examples_of(filter_manual);
}

TEST(Docs, ManualOptionsAreTheHelpScreensOptions)
{
    const temp_dir dir;
    const run_result help = run_velkor({"-h"}, dir.path());
    const std::set<char> help_letters = option_letters(help.out, std::regex(R"((?:^|\s)-([A-Za-z?])(?![A-Za-z]))"));
    const std::set<char> manual_letters
        = option_letters(option_tags(lines_of(manual)), std::regex(R"(\\-([A-Za-z?])(?![A-Za-z]))"));
    ASSERT_FALSE(help_letters.empty());

    // The help screen names the lower-case letter alone; the manual adds the upper-case twins that act alike.
    std::set<char> folded;
    for (const char c : manual_letters)
        folded.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    EXPECT_EQ(folded, help_letters);

    for (const char c : manual_letters) {
        const run_result r = run_velkor({std::string("-") + c}, dir.path());
        EXPECT_EQ(r.out.find("does not exist"), std::string::npos) << "the manual lists -" << c;
    }
}

// The lines of the manual's section `name`, roff requests left out and escapes unescaped.
block section_of(const block& lines, std::string_view name)
{
    block text;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.starts_with(".SH "))
            inside = line.substr(4) == name;
        else if (inside && !line.starts_with("."))
            text.push_back(unescape_roff(line));
    }
    return text;
}

// --version is the manual's: the name and version, then its COPYRIGHT section, then the first line of its AUTHOR
// section. The licence's file is the one installed beside the program, under the prefix it is installed in, or
// where there is none, as in the build tree, none is named.
TEST(Docs, FilterVersionIsTheManuals)
{
    const block lines = lines_of(filter_manual);
    const block author = section_of(lines, "AUTHOR");
    ASSERT_FALSE(author.empty());
    const std::string packaged_copyright = ", also in /usr/share/doc/velkor/copyright";
    const auto expected = [&](const std::string& copyright) {
        std::string text = "velkor-filter (velkor) " VELKOR_PROJECT_VERSION "\n";
        for (std::string line : section_of(lines, "COPYRIGHT")) {
            if (const std::size_t at = line.find(packaged_copyright); at != std::string::npos)
                line.replace(at, packaged_copyright.size(), copyright.empty() ? "" : ", also in " + copyright);
            text += line + "\n";
        }
        return text + "\n" + author.front() + "\n";
    };
    EXPECT_NE(expected("").find("There is NO WARRANTY"), std::string::npos);
    EXPECT_NE(expected("").find("License MIT: <https://opensource.org/license/mit>.\n"), std::string::npos);

    const temp_dir dir;
    EXPECT_EQ(run_program(VELKOR_FILTER_BINARY, {"--version"}, dir.path(), run_options{}).out, expected(""));

    // A prefix laid out as the install lays it out, the program in bin and its package's documents in share.
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "bin");
    fs::copy_file(VELKOR_FILTER_BINARY, prefix / "bin" / "velkor-filter");
    const std::string installed = prefix / "bin" / "velkor-filter";
    EXPECT_EQ(run_program(installed, {"--version"}, dir.path(), run_options{}).out, expected(""))
        << "no copyright file is installed yet";
    const fs::path copyright = prefix / "share" / "doc" / "velkor" / "copyright";
    fs::create_directories(copyright.parent_path());
    fs::copy_file(fs::path(VELKOR_SOURCE_DIR) / "packaging" / "copyright", copyright);
    EXPECT_EQ(run_program(installed, {"--version"}, dir.path(), run_options{}).out, expected(copyright));
}

// The examples that end velkor-filter's help are among the manual's, and the help names the manual's page.
TEST(Docs, FilterHelpsExamplesAreInTheManual)
{
    const temp_dir dir;
    const run_result help = run_program(VELKOR_FILTER_BINARY, {"--help"}, dir.path(), run_options{});
    const std::size_t examples = help.out.find("\nExamples:\n");
    ASSERT_NE(examples, std::string::npos) << help.out;
    const block manual_examples = section_of(lines_of(filter_manual), "EXAMPLES");
    std::istringstream in(help.out.substr(examples + 11));
    int found = 0;
    for (std::string line; std::getline(in, line) && !line.empty(); ++found) {
        ASSERT_TRUE(line.starts_with("  ")) << line;
        const std::string command = line.substr(2, line.find("   ", 2) - 2);
        EXPECT_NE(std::find(manual_examples.begin(), manual_examples.end(), command), manual_examples.end())
            << "the manual's EXAMPLES do not show " << command;
    }
    EXPECT_GE(found, 2);
    const std::string documentation = "\nFull documentation: man velkor-filter\n";
    EXPECT_TRUE(help.out.ends_with(documentation)) << help.out;
    EXPECT_TRUE(fs::exists(filter_manual));
}

// The short and long options of velkor-filter's help, each option line starting with its dash after the
// indent, and of its manual.
TEST(Docs, FilterManualOptionsAreTheHelpsOptions)
{
    const std::regex option(R"((?:^|[\s,])(--?[A-Za-z][a-z-]*))");
    const auto options_in = [&](const std::string& text) {
        std::set<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].str());
        return found;
    };
    const temp_dir dir;
    const run_result help = run_program(VELKOR_FILTER_BINARY, {"--help"}, dir.path(), run_options{});
    std::string help_lines;
    std::istringstream in(help.out);
    for (std::string line; std::getline(in, line);) {
        // An option line starts with its dash after the indent, deeper for a long option alone.
        const std::size_t dash = line.find_first_not_of(' ');
        if (dash >= 2 && dash != std::string::npos && line[dash] == '-')
            help_lines += line.substr(dash, line.find("  ", dash) - dash) + "\n";
    }
    const std::set<std::string> help_options = options_in(help_lines);
    ASSERT_FALSE(help_options.empty());
    EXPECT_EQ(options_in(unescape_roff(option_tags(lines_of(filter_manual)))), help_options);

    for (const std::string& name : help_options) {
        // An option the help shows with a value, as "-j N" or "--jobs=N", is run with one.
        std::vector<std::string> args{name};
        if (help_lines.find(name + " N") != std::string::npos || help_lines.find(name + "=N") != std::string::npos)
            args.emplace_back("1");
        // One that takes a vocabulary FILE is run with the built-in table's own listing.
        if (help_lines.find(name + " FILE") != std::string::npos
            || help_lines.find(name + "=FILE") != std::string::npos)
            args.insert(args.end(), {VELKOR_SOURCE_DIR "/tests/fixtures/phrases.tsv", "-l"});
        const run_result r
            = run_program(VELKOR_FILTER_BINARY, args, dir.path(), {.stderr_to = run_options::errors::captured});
        EXPECT_EQ(r.status, 0) << "the manual lists " << name;
    }
}

}  // namespace
}  // namespace velkor::test
