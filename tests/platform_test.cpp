// The platform layer's files as the programs use them, on POSIX and on Windows alike: bytes in and out as they
// are, names in UTF-8, one file under two names known as one, and the system's texts for the errors.

#include "platform/console.hpp"
#include "platform/file_system.hpp"
#include "platform/input_file.hpp"
#include "platform/output_file.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#endif

namespace velkor::test {
namespace {

std::string read_all(platform::input_file& input)
{
    std::string text;
    char buffer[7];  // small, so that a file takes several reads
    for (long n; (n = input.read_unrecorded(buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Line ends of every kind, a Ctrl-Z and a NUL, which a text mode would change or stop at.
const std::string awkward_bytes = std::string("one\ntwo\r\nthree\rfour\x1A five\n\0six\n\x1A", 25);

TEST(Platform, FilesTakeAndGiveEveryByteAsItIs)
{
    const temp_dir dir;
    const std::string name = (dir / "bytes.txt").string();
    platform::input_file nothing;
    platform::output_file out;
    ASSERT_TRUE(out.open(name.c_str(), nothing));
    out.write(awkward_bytes);
    out.close();
    ASSERT_FALSE(out.failed());
    EXPECT_EQ(read_file(dir / "bytes.txt"), awkward_bytes);

    platform::input_file in;
    ASSERT_TRUE(in.open(name.c_str()));
    EXPECT_EQ(in.regular_size(), static_cast<std::int64_t>(awkward_bytes.size()));
    EXPECT_EQ(read_all(in), awkward_bytes);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.bytes_through(), awkward_bytes.size());
}

TEST(Platform, ReadAtReadsFromAnyOffsetAndMoveToSetsWhereReadGoesOn)
{
    const temp_dir dir;
    write_file(dir / "bytes.txt", awkward_bytes);
    platform::input_file in;
    ASSERT_TRUE(in.open((dir / "bytes.txt").string().c_str()));
    char buffer[8];
    ASSERT_EQ(in.read_at(buffer, 5, 10), 5);
    EXPECT_EQ(std::string(buffer, 5), awkward_bytes.substr(10, 5));
    EXPECT_EQ(in.read_at(buffer, sizeof buffer, static_cast<std::int64_t>(awkward_bytes.size())), 0);
    in.move_to(20);
    EXPECT_EQ(in.position(), 20);
    EXPECT_EQ(read_all(in), awkward_bytes.substr(20));
}

// The name's bytes are UTF-8 whatever the system's own code page: "café" and a Cyrillic word.
TEST(Platform, NamesAreUtf8)
{
    const temp_dir dir;
    for (const char* name : {"caf\xC3\xA9.txt", "\xD0\xBA\xD0\xBE\xD1\x82.txt"}) {
        // Made through the standard library, which takes the wide names on Windows.
        write_file(dir.path() / std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(name))), name);
        const std::string path = dir.path().string() + "/" + name;
        platform::input_file in;
        ASSERT_TRUE(in.open(path.c_str())) << name << ": " << std::strerror(in.error());
        EXPECT_EQ(read_all(in), name);
        platform::file_identity identity;
        ASSERT_TRUE(platform::identify(path.c_str(), identity)) << name;
        EXPECT_TRUE(identity.regular);
        EXPECT_TRUE(in.is_same_file(identity)) << name;
    }
}

// The same file under a second name is still the input: opening it for output must not empty it. Another file
// with the same bytes is not.
TEST(Platform, TheInputUnderAnotherNameIsRefusedAsOutput)
{
    const temp_dir dir;
    write_file(dir / "text.txt", "girl\n");
    write_file(dir / "copy.txt", "girl\n");
    std::filesystem::create_hard_link(dir / "text.txt", dir / "link.txt");
    platform::input_file in;
    ASSERT_TRUE(in.open((dir / "text.txt").string().c_str()));
    platform::output_file out;
    EXPECT_FALSE(out.open((dir / "link.txt").string().c_str(), in));
    EXPECT_FALSE(out.open((dir / "text.txt").string().c_str(), in));
    EXPECT_EQ(read_file(dir / "text.txt"), "girl\n");
    ASSERT_TRUE(out.open((dir / "copy.txt").string().c_str(), in));
    out.close();
    EXPECT_EQ(read_file(dir / "copy.txt"), "");
}

TEST(Platform, FilesThatCannotBeReadSayWhyAsOnPosix)
{
    const temp_dir dir;
    std::filesystem::create_directory(dir / "folder");
    struct error_case {
        std::string name;
        int error;
        const char* text;
    };
    const error_case cases[] = {
        {(dir / "missing.txt").string(), ENOENT, "No such file or directory"},
        {(dir / "no folder" / "missing.txt").string(), ENOENT, "No such file or directory"},
        {"", ENOENT, "No such file or directory"},
        {(dir / "folder").string(), EISDIR, "Is a directory"},
    };
    for (const error_case& c : cases) {
        platform::input_file in;
        EXPECT_FALSE(in.open(c.name.c_str())) << c.name;
        EXPECT_EQ(in.error(), c.error) << c.name;
        EXPECT_STREQ(std::strerror(in.error()), c.text) << c.name;
    }
}

// The null device is a character device, which Windows' C library takes for a console too; it is no terminal.
TEST(Platform, TheNullDeviceIsNoTerminal)
{
#if defined(_WIN32)
    const int fd = ::_open("NUL", _O_WRONLY);
#else
    const int fd = ::open("/dev/null", O_WRONLY);
#endif
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(platform::is_terminal(fd));
    EXPECT_TRUE(platform::close_file(fd));
}

#if defined(_WIN32)
// The key wait on a console: a key put into the console's input ends it, and the console's mode is the same
// afterwards. It needs a console on both standard input and output, which wine does not give the tests.
TEST(Platform, TheKeyWaitOnAConsoleLeavesItsModeAsItWas)
{
    if (!platform::is_terminal(platform::standard_input) || !platform::is_terminal(platform::standard_output))
        GTEST_SKIP() << "needs a console on standard input and output, which the tests under wine do not have";
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(platform::standard_input));
    DWORD before = 0;
    ASSERT_NE(::GetConsoleMode(console, &before), 0);
    INPUT_RECORD key{};
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.bKeyDown = TRUE;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.uChar.UnicodeChar = L'x';
    DWORD written = 0;
    ASSERT_NE(::WriteConsoleInputW(console, &key, 1, &written), 0);
    platform::wait_for_key();
    DWORD after = 0;
    ASSERT_NE(::GetConsoleMode(console, &after), 0);
    EXPECT_EQ(after, before);
}
#endif

}  // namespace
}  // namespace velkor::test
