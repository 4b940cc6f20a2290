#include "support/run_velkor.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor::test {

namespace {

using namespace std::string_literals;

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
    unsigned time_limit_seconds = 0;
    std::size_t address_space_kib = 0;
    std::size_t file_size_kib = 0;
    std::size_t open_files = 0;
    bool unprivileged = false;
};

// Gives up root for the user and group nobody, supplementary groups included.
bool drop_privileges()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// Sets `resource` to `amount`, unless it is 0.
bool set_limit(int resource, std::size_t amount)
{
    const rlimit limit{amount, amount};
    return amount == 0 || ::setrlimit(resource, &limit) == 0;
}

// The limits the child runs under. An alarm, unlike most, survives exec.
bool limit(const child_streams& s)
{
    if (s.time_limit_seconds != 0)
        ::alarm(s.time_limit_seconds);
    return set_limit(RLIMIT_AS, s.address_space_kib * 1024) && set_limit(RLIMIT_FSIZE, s.file_size_kib * 1024)
        && set_limit(RLIMIT_NOFILE, s.open_files);
}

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

[[noreturn]] void exec_child(const child_streams& s, const char* dir, char** argv, char** envp)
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
        && (s.err_left_alone || place(err, STDERR_FILENO)) && (!s.unprivileged || drop_privileges()) && limit(s);
    if (ready)
        ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// The test's environment, with what `options` adds in place of the test's own values.
std::vector<std::string> child_environment(const run_options& options)
{
    std::vector<std::string> added;
    const bool fails_reading = options.read_fails_at != std::string::npos;
    if (fails_reading)
        added.push_back("VELKOR_READ_FAILS_AT=" + std::to_string(options.read_fails_at));
    if (options.stdout_to == run_options::output::accepts_nothing || fails_reading) {
        added.push_back("LD_PRELOAD="s + (fails_reading ? READ_FAILS_AT : WRITE_ACCEPTS_NOTHING));
        // A sanitizer build's runtime must otherwise come first among the libraries loaded.
        const char* asan = std::getenv("ASAN_OPTIONS");
        added.push_back("ASAN_OPTIONS="s + (asan != nullptr ? asan + ":"s : ""s) + "verify_asan_link_order=0");
    }
    if (!options.locale.empty())
        added.push_back("LC_ALL="s + std::string(options.locale));
    std::vector<std::string> env = added;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto replaced = [&](const std::string& a) { return entry.starts_with(a.substr(0, a.find('=') + 1)); };
        if (std::none_of(added.begin(), added.end(), replaced))
            env.emplace_back(entry);
    }
    return env;
}

// The descriptor standard output is set to: the pipe's writing end, or a file of `dir` opened as `options` says.
int standard_output(const run_options& options, const std::filesystem::path& dir, int pipe_end)
{
    using output = run_options::output;
    int fd = pipe_end;
    if (options.stdout_to == output::full)
        fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    else if (options.stdout_to == output::file || options.stdout_to == output::appended)
        fd = ::open((dir / std::string(options.stdout_file)).c_str(),
                    O_WRONLY | O_CREAT | O_CLOEXEC | (options.stdout_to == output::file ? O_TRUNC : O_APPEND), 0666);
    else if (options.stdout_to == output::closed)
        fd = -1;
    if (fd < 0 && options.stdout_to != output::closed)
        throw std::runtime_error("cannot open standard output");
    return fd;
}

// A terminal for standard input that nobody types on, open for as long as the program runs.
class idle_terminal {
public:
    explicit idle_terminal(bool wanted)
    {
        if (wanted && ::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        for (const int fd : {master_, slave_})
            if (fd >= 0)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    idle_terminal(const idle_terminal&) = delete;
    idle_terminal& operator=(const idle_terminal&) = delete;
    ~idle_terminal()
    {
        for (const int fd : {master_, slave_})
            if (fd >= 0)
                ::close(fd);
    }

    int fd() const { return slave_; }

private:
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir, const run_options& options,
                       const std::function<void(std::string_view)>& on_output)
{
    using errors = run_options::errors;

    const temp_file input(options.input);
    const temp_file errors_file("");
    const idle_terminal terminal(options.stdin_terminal);
    int out_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int out = standard_output(options, dir, out_pipe[1]);

    child_streams streams;
    streams.in = options.stdin_closed ? -1 : options.stdin_terminal ? terminal.fd() : input.fd();
    streams.out = out;
    streams.err = options.stderr_to == errors::captured ? errors_file.fd() : -1;
    streams.err_left_alone = options.stderr_to == errors::left_alone;
    streams.sigpipe_ignored = options.sigpipe_ignored;
    streams.time_limit_seconds = options.time_limit_seconds;
    streams.address_space_kib = options.address_space_kib;
    streams.file_size_kib = options.file_size_kib;
    streams.open_files = options.open_files;
    streams.unprivileged = options.unprivileged;

    std::vector<std::string> env_strings = child_environment(options);
    std::vector<char*> envp;
    for (std::string& e : env_strings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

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
        exec_child(streams, dir_name.c_str(), argv.data(), envp.data());
    ::close(out_pipe[1]);
    if (out >= 0 && out != out_pipe[1])
        ::close(out);

    run_result result;
    char buffer[1 << 16];
    while (result.out.size() < options.stdout_limit) {
        const std::size_t wanted = std::min(sizeof buffer, options.stdout_limit - result.out.size());
        const ssize_t n = ::read(out_pipe[0], buffer, wanted);
        if (n <= 0)
            break;
        result.out.append(buffer, static_cast<std::size_t>(n));
        if (on_output)
            on_output(result.out);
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

std::size_t least_address_space_kib(const std::string& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& dir)
{
    std::size_t enough = 1 << 20;
    const auto runs_in = [&](std::size_t kib) {
        return run_program(program, args, dir, {.stderr_to = run_options::errors::closed, .address_space_kib = kib})
                   .status
            == 0;
    };
    if (!runs_in(enough))
        return 0;
    std::size_t too_little = 0;
    while (enough - too_little > 4) {
        const std::size_t middle = too_little + (enough - too_little) / 2;
        (runs_in(middle) ? enough : too_little) = middle;
    }
    return enough;
}

run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const run_options& options, const std::function<void(std::string_view)>& on_output)
{
    return run_program(VELKOR_BINARY, args, dir, options, on_output);
}

run_result run_velkor(const std::vector<std::string>& args, const std::filesystem::path& dir, const std::string& input)
{
    return run_velkor(args, dir, run_options{.input = input});
}

}  // namespace velkor::test
