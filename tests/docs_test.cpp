// Keeps README.md and the manual page true to the built program: the sessions they show are replayed, and
// the manual's OPTIONS section names the options of the help screen.

#include "platform/cp437.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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

using block = std::vector<std::string>;

const fs::path readme = fs::path(VELKOR_SOURCE_DIR) / "README.md";
const fs::path manual = fs::path(VELKOR_SOURCE_DIR) / "man" / "velkor.1";

block lines_of(const fs::path& file)
{
    block lines;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines between each line equal to `open` and the next line equal to `close`.
std::vector<block> blocks_between(const block& lines, std::string_view open, std::string_view close)
{
    std::vector<block> found;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside && line == open) {
            found.emplace_back();
            inside = true;
        } else if (inside && line == close) {
            inside = false;
        } else if (inside) {
            found.back().push_back(line);
        }
    }
    return found;
}

// The text that the manual's roff escapes stand for; an escape not listed here stays as it is.
std::string unescape_roff(std::string_view line)
{
    static constexpr std::pair<std::string_view, std::string_view> escapes[]
        = {{"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}};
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

std::vector<std::string> words_of(const std::string& command)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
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

// Replays a session in a fresh directory. `cat` of a file that does not exist yet makes it from the lines
// shown, as the user who wrote it would have; `cat` of a file that exists checks it. `velkor` runs the built
// program and checks what it shows: nothing when its output goes to /dev/null. Returns how many velkor
// commands ran.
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
        } else {
            ADD_FAILURE() << "a session can only be replayed with cat FILE and velkor ARGS";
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

TEST(Docs, ReadmeSessionsShowWhatVelkorShows)
{
    const std::vector<block> sessions = blocks_between(lines_of(readme), "```console", "```");
    ASSERT_FALSE(sessions.empty()) << "README.md shows no ```console session";
    for (const block& session : sessions)
        EXPECT_GT(replay(session), 0);
}

TEST(Docs, ManualExamplesShowWhatVelkorDoes)
{
    block lines;
    for (const std::string& line : lines_of(manual))
        lines.push_back(unescape_roff(line));
    const std::vector<block> sessions = blocks_between(lines, ".EX", ".EE");
    ASSERT_FALSE(sessions.empty()) << "the manual shows no .EX example";
    for (const block& session : sessions)
        EXPECT_GT(replay(session), 0);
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

}  // namespace
}  // namespace velkor::test
