#include "platform/process.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"
#include "platform/screen.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace velkor::platform {

int finish_process(int status)
{
    screen.close();
    if (!screen.failed())
        return status;
    report_error({"error writing standard output: ", std::strerror(screen.error())});
    return EXIT_FAILURE;
}

namespace {

// Memory held back from the start and given up when an allocation fails, so that the std::bad_alloc thrown
// then can itself be allocated: with memory as short as that, the runtime's own emergency pool for exceptions
// may be empty, and a throw that finds no memory ends the program with std::terminate. Small enough to stay in
// the heap when freed, for the next small allocation to take.
constexpr std::size_t memory_reserve_size = std::size_t{16} << 10;
void* memory_reserve = nullptr;

void give_up_memory_reserve()
{
    std::free(memory_reserve);
    memory_reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

bool restore_memory_reserve()
{
    if (memory_reserve == nullptr)
        memory_reserve = std::malloc(memory_reserve_size);
    return memory_reserve != nullptr;
}

int run_process(int (*run)(int argc, char** argv), int argc, char** argv)
{
    claim_standard_descriptors();
    take_command_line(argc, argv);
    if (!restore_memory_reserve()) {
        report_error({"out of memory"});
        return finish_process(EXIT_FAILURE);
    }
    std::set_new_handler(give_up_memory_reserve);
    try {
        return finish_process(run(argc, argv));
    } catch (const std::bad_alloc&) {
        report_error({"out of memory"});
        return finish_process(EXIT_FAILURE);
    }
}

namespace {

standard_error_line* line_on_standard_error = nullptr;

}  // namespace

messages_around::messages_around(standard_error_line& line)
{
    line_on_standard_error = &line;
}

messages_around::~messages_around()
{
    line_on_standard_error = nullptr;
}

void report_error(std::initializer_list<std::string_view> parts)
{
    if (line_on_standard_error != nullptr)
        line_on_standard_error->end_line();
    write_all(standard_error, program_name);
    write_all(standard_error, ": ");
    for (const std::string_view part : parts)
        write_all(standard_error, part);
    write_all(standard_error, "\n");
    if (line_on_standard_error != nullptr)
        line_on_standard_error->draw_again();
}

void exit_process(int status)
{
    std::exit(finish_process(status));
}

}  // namespace velkor::platform
