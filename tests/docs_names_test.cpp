// Keeps what README.md and CONTRIBUTING.md name true to the source tree: every path into it exists, every
// preset and CMake option is one, the presets table lists every preset, and every command of the two programs
// runs as written.

#include "support/documents.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::test {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = VELKOR_SOURCE_DIR;
const fs::path documents[] = {source_dir / "README.md", source_dir / "CONTRIBUTING.md"};

// What a document names: its inline code spans, the lines of its ```sh blocks and its links' targets.
struct named {
    std::vector<std::string> spans;
    std::vector<std::string> shell_lines;
    std::vector<std::string> links;
};

named names_in(const fs::path& document)
{
    named found;
    const block lines = lines_of(document);
    for (const block& shell : blocks_between(lines, "```sh", "```"))
        found.shell_lines.insert(found.shell_lines.end(), shell.begin(), shell.end());
    bool fenced = false;
    const std::regex span("`([^`]+)`");
    const std::regex link(R"(\]\(([^)#:]+)\))");
    for (const std::string& line : lines) {
        if (line.starts_with("```")) {
            fenced = !fenced;
            continue;
        }
        if (fenced)
            continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), span); it != std::sregex_iterator(); ++it)
            found.spans.push_back((*it)[1].str());
        for (auto it = std::sregex_iterator(line.begin(), line.end(), link); it != std::sregex_iterator(); ++it)
            found.links.push_back((*it)[1].str());
    }
    return found;
}

// `word` as a path into the source tree, or empty when it is none: a path whose first part is an entry at the
// top of the tree, quotes, brackets and a trailing comma or full stop left out. Of a path with a pattern in it
// (`*`, `<name>`, `$(...)`) only the folder before the pattern must exist. What a build writes (build/) and
// the install's paths are not the tree's.
std::string source_path_of(std::string word)
{
    const std::string enclosing = "\"'()`";
    while (!word.empty() && enclosing.find(word.front()) != std::string::npos)
        word.erase(0, 1);
    while (!word.empty() && (enclosing + ",.:;").find(word.back()) != std::string::npos)
        word.pop_back();
    if (word.starts_with("./"))
        word.erase(0, 2);
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos || slash == 0 || word.starts_with("build/"))
        return {};
    if (!fs::exists(source_dir / word.substr(0, slash)))
        return {};
    if (const std::size_t pattern = word.find_first_of("*<$"); pattern != std::string::npos)
        word.erase(word.rfind('/', pattern) + 1);
    return word;
}

TEST(DocsNames, PathsIntoTheSourceTreeExist)
{
    for (const fs::path& document : documents) {
        SCOPED_TRACE(document.filename().string());
        const named found = names_in(document);
        int checked = 0;
        std::vector<std::string> texts = found.spans;
        texts.insert(texts.end(), found.shell_lines.begin(), found.shell_lines.end());
        for (const std::string& text : texts) {
            for (const std::string& word : words_of(text)) {
                if (const std::string path = source_path_of(word); !path.empty()) {
                    EXPECT_TRUE(fs::exists(source_dir / path)) << "names " << path << " in: " << text;
                    ++checked;
                }
            }
        }
        for (const std::string& target : found.links) {
            EXPECT_TRUE(fs::exists(source_dir / target)) << "links to " << target;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

// The presets of each kind, as `cmake --list-presets=all` lists them under "Available KIND presets:".
std::map<std::string, std::set<std::string>> presets()
{
    const run_result listed = run_program(VELKOR_CMAKE, {"--list-presets=all"}, source_dir, run_options{});
    EXPECT_EQ(listed.status, 0);
    std::map<std::string, std::set<std::string>> kinds;
    const std::regex heading("^Available ([a-z]+) presets:$");
    const std::regex name(R"re(^  "([^"]+)")re");
    std::string kind;
    std::istringstream in(listed.out);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, heading))
            kind = m[1].str();
        else if (std::regex_search(line, m, name))
            kinds[kind].insert(m[1].str());
    }
    return kinds;
}

// The kind of preset that a command's `--preset` names: `cmake --build` a build preset, `ctest` a test preset.
std::string preset_kind(const std::vector<std::string>& command)
{
    for (const std::string& word : command) {
        if (word == "--build")
            return "build";
        if (word == "--workflow")
            return "workflow";
    }
    return command.front() == "ctest" ? "test" : "configure";
}

// The simple commands of a shell line: its comment left out, cut at `&&`, `||`, `|` and `;`, parentheses
// of a subshell dropped.
std::vector<std::vector<std::string>> commands_of(const std::string& line)
{
    std::vector<std::vector<std::string>> commands(1);
    for (std::string word : words_of(line)) {
        if (word.starts_with("#"))
            break;
        if (word == "&&" || word == "||" || word == "|" || word == ";") {
            commands.emplace_back();
            continue;
        }
        if (word.starts_with("("))
            word.erase(0, 1);
        if (word.ends_with(")") && word.find("$(") == std::string::npos)
            word.pop_back();
        if (!word.empty())
            commands.back().push_back(word);
    }
    std::erase_if(commands, [](const std::vector<std::string>& c) { return c.empty(); });
    return commands;
}

TEST(DocsNames, PresetsAreTheProjectsAndTheTableListsThemAll)
{
    const std::map<std::string, std::set<std::string>> known = presets();
    ASSERT_FALSE(known.empty());
    int named_presets = 0;
    for (const fs::path& document : documents) {
        for (const std::string& line : names_in(document).shell_lines) {
            for (const std::vector<std::string>& command : commands_of(line)) {
                for (std::size_t i = 0; i + 1 < command.size(); ++i) {
                    if (command[i] != "--preset")
                        continue;
                    const std::string kind = preset_kind(command);
                    EXPECT_TRUE(known.contains(kind) && known.at(kind).contains(command[i + 1]))
                        << document.filename() << ": no " << kind << " preset " << command[i + 1] << " in: " << line;
                    ++named_presets;
                }
            }
        }
    }
    EXPECT_GT(named_presets, 0);

    // The table that starts with `| Preset |` names every configure preset, each once, in its first column.
    std::set<std::string> tabled;
    bool in_table = false;
    const std::regex row("^\\| `([^`]+)` \\|");
    for (const std::string& line : lines_of(source_dir / "CONTRIBUTING.md")) {
        in_table = line.starts_with("| Preset |") || (in_table && line.starts_with("|"));
        std::smatch m;
        if (in_table && std::regex_search(line, m, row)) {
            EXPECT_TRUE(tabled.insert(m[1].str()).second) << m[1].str() << " twice";
        }
    }
    ASSERT_TRUE(known.contains("configure"));
    EXPECT_EQ(tabled, known.at("configure"));
}

// The build's options, VELKOR_*, that CMakeLists.txt and cmake/ declare with option().
std::set<std::string> declared_options()
{
    std::set<std::string> options;
    std::vector<fs::path> files{source_dir / "CMakeLists.txt"};
    for (const fs::directory_entry& entry : fs::directory_iterator(source_dir / "cmake"))
        files.push_back(entry.path());
    const std::regex declared(R"(option\((VELKOR_[A-Z0-9_]+))");
    for (const fs::path& file : files) {
        const std::string text = read_file(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declared); it != std::sregex_iterator(); ++it)
            options.insert((*it)[1].str());
    }
    return options;
}

TEST(DocsNames, CMakeOptionsAreDeclared)
{
    const std::set<std::string> options = declared_options();
    ASSERT_FALSE(options.empty());
    const std::regex set_option(R"(-D(VELKOR_[A-Z0-9_]+)=)");
    int named_options = 0;
    for (const fs::path& document : documents) {
        const std::string text = read_file(document);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), set_option); it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(options.contains((*it)[1].str())) << document.filename() << " sets " << (*it)[1].str();
            ++named_options;
        }
    }
    EXPECT_GT(named_options, 0);
}

bool runs_a_program(const std::vector<std::string>& command)
{
    static const std::set<std::string> programs{"velkor", "velkor-filter", "build/velkor", "build/velkor-filter"};
    return programs.contains(command.front());
}

// Runs `command` with /bin/sh in a fresh folder where `build` is the folder of the built programs, which lead
// the PATH too, the tree's folders it names are at hand, and each argument it reads that is missing is a file
// holding a sentence; standard input holds a sentence too.
run_result run_as_written(const std::vector<std::string>& command)
{
    const temp_dir dir;
    const fs::path programs = fs::path(VELKOR_BINARY).parent_path();
    fs::create_directory_symlink(programs, dir / "build");
    const std::string sentence = "The girl's friends laughed at the policeman.\n";
    std::string script;
    bool writes_here = false;
    for (std::size_t i = 1; i < command.size(); ++i) {
        const std::string& word = command[i];
        if (word == ">" || word == ">>") {
            writes_here = true;
            continue;
        }
        const bool output = writes_here;
        writes_here = false;
        if (output || word == "<" || word.starts_with("-"))
            continue;
        if (const std::string path = source_path_of(word); !path.empty()) {
            const std::string top = path.substr(0, path.find('/'));
            if (!fs::exists(dir / top))
                fs::create_directory_symlink(source_dir / top, dir / top);
        } else if (!fs::exists(dir / word)) {
            write_file(dir / word, sentence);
        }
    }
    for (const std::string& word : command)
        script += word + " ";
    return run_program("/bin/sh", {"-c", "PATH='" + programs.string() + "':\"$PATH\"; " + script}, dir.path(),
                       {.input = sentence, .stderr_to = run_options::errors::captured});
}

TEST(DocsNames, CommandsOfTheProgramsRunAsWritten)
{
    int ran = 0;
    for (const fs::path& document : documents) {
        const named found = names_in(document);
        std::vector<std::string> texts = found.shell_lines;
        texts.insert(texts.end(), found.spans.begin(), found.spans.end());
        for (const std::string& text : texts) {
            for (const std::vector<std::string>& command : commands_of(text)) {
                if (!runs_a_program(command))
                    continue;
                const run_result r = run_as_written(command);
                EXPECT_EQ(r.status, 0) << document.filename() << ": " << text << "\n" << r.err;
                EXPECT_EQ(r.out.find("does not exist"), std::string::npos) << document.filename() << ": " << text;
                ++ran;
            }
        }
    }
    EXPECT_GT(ran, 0);
}

}  // namespace
}  // namespace velkor::test
