#include "support/run_velkor.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor::test {

namespace {

// A file in the temporary folder, open for the child to take over, removed at the end.
class temp_file {
public:
    explicit temp_file(std::string_view contents)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-stream-XXXXXX").string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error("mkostemp failed");
        path_ = pattern;
        write_file(path_, std::string(contents));
    }
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;
    ~temp_file()
    {
        ::close(fd_);
        std::filesystem::remove(path_);
    }

    int fd() const { return fd_; }
    std::string contents() const { return read_file(path_); }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// Everything the child needs, ready before fork(): after it only async-signal-safe calls are made.
struct child_streams {
    int in = -1;   // -1: closed
    int out = -1;  // -1: closed
    int err = -1;  // -1: closed
    bool err_left_alone = false;
    bool sigpipe_ignored = false;
};

// A close-on-exec copy of `fd` above the standard descriptors, so that setting up one of 0-2 cannot replace
// another's source (a test run with a standard stream closed hands out 0-2 to the test's own files).
int lift(int fd)
{
    if (fd < 0)
        return -1;
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (high < 0)
        ::_exit(127);
    return high;
}

// Makes `target` a copy of `fd` that survives exec, or closes it when `fd` is -1.
bool place(int fd, int target)
{
    if (fd < 0)
        return ::close(target) == 0 || errno == EBADF;
    return ::dup2(fd, target) == target;
}

[[noreturn]] void exec_child(const child_streams& s, const char* dir, char** argv)
{
    struct sigaction action {};
    action.sa_handler = s.sigpipe_ignored ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigset_t none;
    sigemptyset(&none);
    const int in = lift(s.in);
    const int out = lift(s.out);
    const int err = lift(s.err);
    // Every descriptor the test opens is close-on-exec, so only the three placed here reach velkor.
    const bool ready = ::sigaction(SIGPIPE, &action, nullptr) == 0 && ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0
        && ::chdir(dir) == 0 && place(in, STDIN_FILENO) && place(out, STDOUT_FILENO)
        && (s.err_left_alone || place(err, STDERR_FILENO));
    if (ready)
        ::execv(argv[0], argv);
    ::_exit(127);
}

}  // namespace

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir, const run_options& options)
{
    using output = run_options::output;
    using errors = run_options::errors;

    const temp_file input(options.input);
    const temp_file errors_file("");
    int file = -1;
    if (options.stdout_to == output::full)
        file = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    else if (options.stdout_to == output::appended)
        file = ::open(options.stdout_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if ((options.stdout_to == output::full || options.stdout_to == output::appended) && file < 0)
        throw std::runtime_error("cannot open standard output's file");
    int out_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    child_streams streams;
    streams.in = options.stdin_closed ? -1 : input.fd();
    streams.out = options.stdout_to == output::captured ? out_pipe[1] : file;
    streams.err = options.stderr_to == errors::captured ? errors_file.fd() : -1;
    streams.err_left_alone = options.stderr_to == errors::left_alone;
    streams.sigpipe_ignored = options.sigpipe_ignored;

    std::vector<char*> argv;
    std::string program_copy = program;
    argv.push_back(program_copy.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string dir_name = dir.string();

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        exec_child(streams, dir_name.c_str(), argv.data());
    ::close(out_pipe[1]);
    if (file >= 0)
        ::close(file);

    run_result result;
    char buffer[1 << 16];
    while (result.out.size() < options.stdout_limit) {
        const std::size_t wanted = std::min(sizeof buffer, options.stdout_limit - result.out.size());
        const ssize_t n = ::read(out_pipe[0], buffer, wanted);
        if (n <= 0)
            break;
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out_pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peak_rss_kib = usage.ru_maxrss;
    result.err = errors_file.contents();
    return result;
}

run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const run_options& options)
{
    return run_program(VELKOR_BINARY, args, dir, options);
}

run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir, const std::string& input)
{
    return run_velkor(args, dir, run_options{.input = input});
}

temp_dir::temp_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

temp_dir::~temp_dir()
{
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
