// The key waits and the character set on a real (pseudo-)terminal.

#include "support/pty_session.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;

// Output on a terminal turns each line feed into CR LF.
const std::string page_prompt = "\r\n Tolchock a key to continue...\r\n";

constexpr tcflag_t line_flags = ECHO | ICANON;

TEST(Terminal, ListingWaitsForOneUnechoedKeyPerPage)
{
    temp_dir dir;
    pty_session velkor({"-l"}, dir.path(), "C");
    const tcflag_t before = velkor.settings().c_lflag & line_flags;
    ASSERT_TRUE(velkor.wait_for(page_prompt));
    velkor.read_for(300ms);
    EXPECT_EQ(velkor.shown().find(page_prompt) + page_prompt.size(), velkor.shown().size()) << "it waits";
    EXPECT_EQ(velkor.settings().c_lflag & line_flags, 0u) << "no echo, no line buffering during the wait";

    const std::size_t first_page = velkor.shown().size();
    velkor.type("#");
    ASSERT_TRUE(velkor.wait_for(page_prompt, 20s, first_page));
    velkor.read_for(300ms);
    const std::string second_page = velkor.shown().substr(first_page);
    EXPECT_EQ(second_page.substr(0, 2), "\r\n") << "the key is not echoed";
    EXPECT_NE(second_page.find(page_prompt), std::string::npos) << "one key, one page";

    for (int page = 0; page < 23; ++page)
        velkor.type("#");
    EXPECT_EQ(velkor.wait_exit(), 0);
    EXPECT_EQ(velkor.settings().c_lflag & line_flags, before);
}

TEST(Terminal, InterruptDuringAWaitRestoresTheTerminal)
{
    temp_dir dir;
    pty_session velkor({"-a"}, dir.path(), "C");
    const tcflag_t before = velkor.settings().c_lflag & line_flags;
    ASSERT_NE(before, 0u);
    ASSERT_TRUE(velkor.wait_for("Tolchock any key to go on...\r\n"));
    velkor.read_for(100ms);
    velkor.type("\x03");
    EXPECT_EQ(velkor.wait_exit(), 128 + SIGINT);
    EXPECT_EQ(velkor.settings().c_lflag & line_flags, before);
}

TEST(Terminal, OwnTextsFollowTheTerminalsCharacterSetButUserBytesDoNot)
{
    temp_dir dir;
    write_file(dir / "in.txt", "caf\xE9 mad");
    {
        pty_session velkor({"in.txt"}, dir.path(), "C.UTF-8");
        EXPECT_EQ(velkor.wait_exit(), 0);
        for (const char* box : {"\u250C", "\u2500", "\u2510", "\u2502", "\u2514", "\u2518"})
            EXPECT_NE(velkor.shown().find(box), std::string::npos) << box;
        EXPECT_EQ(velkor.shown().find('\xDA'), std::string::npos);
        EXPECT_NE(velkor.shown().find("caf\xE9 bezoomny"), std::string::npos);
    }
    {
        pty_session velkor({"in.txt"}, dir.path(), "C");
        EXPECT_EQ(velkor.wait_exit(), 0);
        EXPECT_NE(velkor.shown().find("\r\n \xDA\xC4"), std::string::npos);
        EXPECT_EQ(velkor.shown().find("\u250C"), std::string::npos);
    }
    // Not a terminal: the bytes themselves, whatever the locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const run_result piped = run_velkor({"in.txt"}, dir.path());
    ::unsetenv("LC_ALL");
    EXPECT_NE(piped.out.find("\n \xDA\xC4"), std::string::npos);
}

}  // namespace
}  // namespace velkor::test
