/*
 * Gives a test a new, randomly named folder under the system's temporary directory, deletes it
 * when the object dies, and reads or writes whole files byte for byte.
 */
#include "support/temp_dir.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace velkor::test {

// A name no other run has taken: create_directory() makes it only where nothing has that name.
temp_dir::temp_dir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("velkor-test-" + std::to_string(random()));
        // False means a folder of that name already exists, so the loop draws another number;
        // other errors throw at once.
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("no fresh folder in " + std::filesystem::temp_directory_path().string());
}

temp_dir::~temp_dir()
{
    // With an error_code, a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace velkor::test
