// The listing and about screens, run as users run them, with standard input at its end so that every key
// wait returns at once.

#include "support/expected_output.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velkor::test {
namespace {

using namespace std::string_literals;

const std::string page_prompt = "\n Tolchock a key to continue...\n";
const std::string about_prompt = "\n\n Tolchock any key to go on...\n";

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class Screens : public ::testing::Test {
protected:
    temp_dir dir;
};

TEST_F(Screens, ListingShowsEveryRowInPagesOf23)
{
    const run_result r = run_velkor({"-n", "-L", "in.txt", "out.txt"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.out, page_prompt), 24u);
    EXPECT_EQ(count(r.out, " =  "), 563u);

    // After the -n note, which changes nothing, row 0 comes with no heading; the last row ends it, with no
    // line end.
    EXPECT_TRUE(
        r.out.starts_with("\n Translating from VELKOR to ENGLISH \n\napology              =  appy polly loggy\n"));
    EXPECT_TRUE(r.out.ends_with("\nviolence             =  ultra-violence"));
    EXPECT_NE(r.out.find("\ncd                   =  pop-disk"), std::string::npos);

    // A page ends after 23 rows, before row 23, and a word with two rows shows twice.
    EXPECT_NE(r.out.find("\nsickest              =  boshniest"), std::string::npos);
    EXPECT_NE(r.out.find("boshniest" + page_prompt + "\nbig                  =  brovny\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nmumble               =  chumble"), std::string::npos);
    EXPECT_NE(r.out.find("\nmumble               =  wonk"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

TEST_F(Screens, AboutShowsItsLayoutThenGoesOn)
{
    const run_result r = run_velkor({"-a", "-i"}, dir.path());
    EXPECT_EQ(r.status, 0);
    const std::size_t end = r.out.find(about_prompt);
    ASSERT_NE(end, std::string::npos);
    const std::string about = r.out.substr(0, end);
    EXPECT_EQ(r.out.substr(end + about_prompt.size(), 3), "\n V") << "the info screen follows";

    // Ten prose lines, a blank line, the contact line, a blank line, four address lines.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t next = about.find('\n', at + 1);
        lines.push_back(about.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    ASSERT_EQ(lines.size(), 17u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[k][0], ' ') << lines[k];
        EXPECT_NE(lines[k][1], ' ') << lines[k];
    }
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], " Oswin Pellgrave:\toswin@velkor.example.org");
    EXPECT_EQ(lines[12], "");
    for (std::size_t k = 13; k < 17; ++k) {
        EXPECT_EQ(lines[k].substr(0, 17), std::string(17, ' '));
        EXPECT_NE(lines[k][17], ' ');
    }
}

TEST_F(Screens, AboutWaitsThenTheScanGoesOn)
{
    write_file(dir / "in.txt", "mad");
    const run_result help = run_velkor({"-a", "-h"}, dir.path(), "k");
    EXPECT_NE(help.out.find(about_prompt + "\n " + version_line + "\n Usage :"), std::string::npos);

    const run_result converted = run_velkor({"-A", "in.txt", "out.txt"}, dir.path(), "k");
    EXPECT_EQ(converted.status, 0);
    EXPECT_NE(converted.out.find(about_prompt + "\n \xDA"), std::string::npos);
    EXPECT_EQ(read_file(dir / "out.txt"), "bezoomny");
}

}  // namespace
}  // namespace velkor::test
