/*
 * Checks the banner box and the version line byte for byte. The layout tests build their expected
 * rows from the credits constants, so a changed name or address moves both sides together, while
 * the last two tests compare against fixed expected output.
 */
#include "cli/banner.hpp"

#include "cli/credits.hpp"
#include "support/expected_output.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

TEST(Banner, IsABoxOfTenLinesOfFortyBytes)
{
    const auto lines = banner_lines();
    const std::string horizontal(34, '\xC4');
    EXPECT_EQ(lines.front(), "\n \xDA" + horizontal + "\xBF  ");
    EXPECT_EQ(lines.back(), "\n \xC0" + horizontal + "\xD9  ");
    // The first and last lines are left out because they carry corners instead of sides.
    for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 40u) << "line " << k;
        EXPECT_EQ(lines[k].substr(0, 3), "\n \xB3") << "line " << k;
        EXPECT_EQ(lines[k].substr(37), "\xB3  ") << "line " << k;
    }
    EXPECT_EQ(lines[1].substr(3, 34), "  VELKOR Language Translator v1.2 ");
    EXPECT_EQ(lines[3], "\n \xB3" + std::string(34, ' ') + "\xB3  ");
    EXPECT_EQ(lines[6], lines[3]);
    EXPECT_EQ(lines[7].substr(3, 34), " Please report any bugs, or ideas ");
    // The label takes 9 of the 34 bytes, so the address must fit in 25 or the unsigned padding
    // count wraps.
    EXPECT_EQ(lines[8].substr(3, 34),
              std::string(" to:     ").append(author_email).append(34 - 9 - author_email.size(), ' '));
}

TEST(Banner, CentresTheCredits)
{
    const auto lines = banner_lines();
    for (const std::size_t k : {2u, 4u, 5u}) {
        const std::string interior = lines[k].substr(3, 34);
        const std::size_t left = interior.find_first_not_of(' ');
        // An odd spare space goes right: 9 letters leave 25, so left is 12 and right is 33 - 20 =
        // 13.
        const std::size_t right = 34 - 1 - interior.find_last_not_of(' ');
        EXPECT_TRUE(left == right || left + 1 == right) << "line " << k << ": \"" << interior << '"';
    }
    EXPECT_NE(lines[2].find(std::string("By ").append(author_name)), std::string::npos);
    EXPECT_NE(lines[4].find(std::string("From ").append(novelist).append("'s Book")), std::string::npos);
    EXPECT_NE(lines[5].find(std::string("`").append(novel_title).append("'")), std::string::npos);
}

TEST(Banner, IsTheBoxVelkorHasAlwaysShown)
{
    EXPECT_EQ(banner_lines(), test::banner);
}

TEST(Version, NamesTheTranslatorAndItsAuthor)
{
    EXPECT_EQ(std::string(versionstring), test::version_line);
}

}  // namespace
}  // namespace velkor
