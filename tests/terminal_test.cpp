// The key waits and the character set on a real (pseudo-)terminal.

#include "support/pty_session.hpp"
#include "support/run_velkor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;

// Output on a terminal turns each line feed into CR LF.
const std::string page_prompt = "\r\n Tolchock a key to continue...\r\n";

constexpr tcflag_t line_flags = ECHO | ICANON;

// Sets an environment variable for as long as it lives, then puts back what the test process had: the old
// value, or no variable at all.
class scoped_environment {
public:
    scoped_environment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    scoped_environment(const scoped_environment&) = delete;
    scoped_environment& operator=(const scoped_environment&) = delete;
    ~scoped_environment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Terminal, ListingWaitsForOneUnechoedKeyPerPage)
{
    temp_dir dir;
    pty_session velkor({"-l"}, dir.path(), "C");
    const tcflag_t before = velkor.initial_settings().c_lflag & line_flags;
    ASSERT_TRUE(velkor.wait_for(page_prompt));
    ASSERT_TRUE(velkor.wait_reading_input()) << "it waits for a key";
    EXPECT_EQ(velkor.shown().find(page_prompt) + page_prompt.size(), velkor.shown().size()) << "at the prompt";
    EXPECT_EQ(velkor.settings().c_lflag & line_flags, 0u) << "no echo, no line buffering during the wait";

    const std::size_t first_page = velkor.shown().size();
    velkor.type("#");
    ASSERT_TRUE(velkor.wait_for(page_prompt, 20s, first_page));
    ASSERT_TRUE(velkor.wait_reading_input());
    // A key echoed would show before the page that it brought.
    const std::string second_page = velkor.shown().substr(first_page);
    EXPECT_EQ(second_page.substr(0, 2), "\r\n") << "the key is not echoed";
    EXPECT_NE(second_page.find(page_prompt), std::string::npos) << "one key, one page";

    for (int page = 0; page < 23; ++page)
        velkor.type("#");
    EXPECT_EQ(velkor.wait_exit(), 0);
    EXPECT_EQ(velkor.settings().c_lflag & line_flags, before);
}

const std::string about_prompt = "Tolchock any key to go on...\r\n";

// Whether two sets of terminal settings are the same in every field.
bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
        && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) && cfgetispeed(&a) == cfgetispeed(&b)
        && cfgetospeed(&a) == cfgetospeed(&b);
}

// A signal delivered during a key wait, typed on the keyboard or sent with kill.
struct delivery {
    const char* what;
    int sig;
    const char* keys;  // nullptr: sent with kill
};

const delivery deliveries[] = {
    {"Ctrl-C", SIGINT, "\x03"},
    {"Ctrl-\\", SIGQUIT, "\x1C"},
    {"kill -TERM", SIGTERM, nullptr},
    {"kill -HUP", SIGHUP, nullptr},
};

void deliver(pty_session& velkor, const delivery& d)
{
    if (d.keys != nullptr)
        velkor.type(d.keys);
    else
        velkor.signal(d.sig);
}

TEST(Terminal, SignalsThatEndAWaitRestoreTheTerminalExactly)
{
    for (const delivery& d : deliveries) {
        temp_dir dir;
        pty_session velkor({"-a"}, dir.path(), "C");
        const termios before = velkor.initial_settings();
        ASSERT_NE(before.c_lflag & line_flags, 0u);
        ASSERT_TRUE(velkor.wait_for(about_prompt)) << d.what;
        ASSERT_TRUE(velkor.wait_for_key_mode(true)) << d.what;
        deliver(velkor, d);
        EXPECT_EQ(velkor.wait_exit(), 128 + d.sig) << d.what;
        EXPECT_TRUE(same_settings(velkor.settings(), before)) << d.what;
    }
}

// Started with the signal ignored (`trap '' INT`), velkor leaves it ignored: the wait goes on to its key.
TEST(Terminal, SignalsIgnoredAtStartStayIgnoredDuringAWait)
{
    for (const delivery& d : deliveries) {
        temp_dir dir;
        pty_session velkor({"-a"}, dir.path(), "C", {d.sig});
        const termios before = velkor.initial_settings();
        ASSERT_TRUE(velkor.wait_for(about_prompt)) << d.what;
        ASSERT_TRUE(velkor.wait_for_key_mode(true)) << d.what;
        // The signal comes before the key however slow the machine: kill() has made it pending (or dropped it,
        // being ignored) by the time it returns, and the terminal turns typed keys into signals in the order
        // they were typed. A program that took it would die of it before reading the key.
        deliver(velkor, d);
        velkor.type("#");
        EXPECT_EQ(velkor.wait_exit(), 0) << d.what;
        EXPECT_TRUE(same_settings(velkor.settings(), before)) << d.what;
    }
}

// Ctrl-Z: while velkor is stopped the shell has its terminal as it was; going on, the wait is raw again.
TEST(Terminal, StoppingDuringAWaitGivesTheTerminalBackUntilItGoesOn)
{
    temp_dir dir;
    pty_session velkor({"-a"}, dir.path(), "C");
    const termios before = velkor.initial_settings();
    ASSERT_TRUE(velkor.wait_for(about_prompt));
    ASSERT_TRUE(velkor.wait_for_key_mode(true));
    velkor.type("\x1A");
    ASSERT_TRUE(velkor.wait_stopped());
    EXPECT_TRUE(same_settings(velkor.settings(), before)) << "stopped with the terminal still raw";
    velkor.signal(SIGCONT);
    EXPECT_TRUE(velkor.wait_for_key_mode(true)) << "raw mode not taken up again";
    velkor.type("#");
    EXPECT_EQ(velkor.wait_exit(), 0);
    EXPECT_TRUE(same_settings(velkor.settings(), before));
}

// Signals that stop and continue the program or resize its window, sent as fast as they go while it waits
// for keys and while it takes them, never leave the terminal changed: it is exactly as it was at the start.
TEST(Terminal, SignalStormsDuringKeyWaitsLeaveTheTerminalAsItWas)
{
    {
        const temp_dir dir;
        // A sanitizer's leak check at the exit stops the program under ptrace, which a storm keeps busy.
        if (least_address_space_kib(VELKOR_BINARY, {"-i"}, dir.path()) == 0)
            GTEST_SKIP() << "a sanitizer build checks for leaks at the exit, which a storm of signals holds up";
    }
    const struct {
        std::vector<std::string> args;
        int keys;  // that end the program
        int runs;
    } cases[] = {
        {{"-a"}, 1, 30},
        {{"-l"}, 24, 4},
    };
    // A storm of a bounded length, so that a program slowed down (by a sanitizer) still gets through it; then
    // the program is continued whenever a stop took effect after the storm's last SIGCONT, as a shell's `fg`.
    constexpr int storm_signals = 20000;
    for (const auto& c : cases) {
        for (int run = 0; run < c.runs; ++run) {
            temp_dir dir;
            pty_session velkor(c.args, dir.path(), "C");
            const termios before = velkor.initial_settings();
            ASSERT_TRUE(velkor.wait_for_key_mode(true)) << ::testing::PrintToString(c.args);
            std::atomic<bool> ended = false;
            std::thread storm([&] {
                for (int n = 0; n < storm_signals; ++n)
                    velkor.signal(n % 2 != 0 ? SIGWINCH : n % 32 == 0 ? SIGTSTP : SIGCONT);
                while (!ended)
                    if (velkor.is_stopped())
                        velkor.signal(SIGCONT);
            });
            for (int key = 0; key < c.keys; ++key)
                velkor.type("#");
            const int status = velkor.wait_exit();
            ended = true;
            storm.join();
            EXPECT_EQ(status, 0) << ::testing::PrintToString(c.args) << ", run " << run;
            EXPECT_TRUE(same_settings(velkor.settings(), before))
                << ::testing::PrintToString(c.args) << ", run " << run;
        }
    }
}

// `velkor -l | less`: the prompts go where nobody sees them, so waiting for keys at the terminal would hang.
// The bytes are those of a run whose standard input ends at once.
TEST(Terminal, KeyWaitsReturnAtOnceWhenOnlyStandardInputIsATerminal)
{
    temp_dir dir;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-l"}, {"-a", "-i"}}) {
        const run_result piped
            = run_velkor(args, dir.path(), run_options{.stdin_terminal = true, .time_limit_seconds = 20});
        const run_result redirected = run_velkor(args, dir.path());
        EXPECT_EQ(piped.status, 0) << ::testing::PrintToString(args);
        EXPECT_EQ(redirected.status, 0);
        EXPECT_EQ(piped.out, redirected.out) << ::testing::PrintToString(args);
    }
}

// A name crafted to retitle or clear the terminal is shown, not obeyed.
TEST(Terminal, ControlBytesOfFileNamesAreShownInCaretNotation)
{
    temp_dir dir;
    write_file(dir / "in.txt", "mad");
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"\x1B]0;gone\x07\x7F.txt", "out.txt"}, "\r\nCan't open file ^[]0;gone^G^?.txt for input\r\n"},
        {{"in.txt", "no/\x1B[2J\x01/out.txt"}, "\r\nError opening file no/^[[2J^A/out.txt for output\r\n"},
    };
    for (const auto& c : cases) {
        pty_session velkor(c.args, dir.path(), "C");
        EXPECT_EQ(velkor.wait_exit(), 1);
        EXPECT_NE(velkor.shown().find(c.shown), std::string::npos) << velkor.shown();
        EXPECT_EQ(velkor.shown().find('\x1B'), std::string::npos);
    }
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
    run_result piped;
    {
        const scoped_environment utf8("LC_ALL", "C.UTF-8");
        piped = run_velkor({"in.txt"}, dir.path());
    }
    EXPECT_NE(piped.out.find("\n \xDA\xC4"), std::string::npos);
}

}  // namespace
}  // namespace velkor::test
