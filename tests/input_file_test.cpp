// One input_file opens file after file, as velkor-filter reads its arguments: what a failed open leaves is no
// file at all, never the one opened before.

#include "platform/file_system.hpp"
#include "platform/input_file.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace velkor::test {
namespace {

TEST(InputFile, AFailedOpenForgetsTheFileBefore)
{
    const temp_dir dir;
    const std::string text = "The girl's friends laughed.\n";
    write_file(dir / "first.txt", text);
    platform::file_identity first;
    ASSERT_TRUE(platform::identify((dir / "first.txt").string().c_str(), first));

    struct case_ {
        std::string name;
        int error;
    };
    const case_ cases[] = {{"missing.txt", ENOENT}, {".", EISDIR}};
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        platform::input_file input;
        ASSERT_TRUE(input.open((dir / "first.txt").string().c_str()));
        ASSERT_EQ(input.regular_size(), static_cast<std::int64_t>(text.size()));
        ASSERT_TRUE(input.is_same_file(first));
        char buffer[64];
        ASSERT_GT(input.read_unrecorded(buffer, sizeof buffer), 0);
        input.fail(EIO);

        EXPECT_FALSE(input.open((dir / c.name).string().c_str()));
        EXPECT_EQ(input.error(), c.error);
        EXPECT_FALSE(input.failed());
        EXPECT_EQ(input.name(), (dir / c.name).string());
        EXPECT_EQ(input.bytes_through(), 0U);
        EXPECT_EQ(input.regular_size(), -1);
        EXPECT_FALSE(input.is_same_file(first));
    }
}

}  // namespace
}  // namespace velkor::test
