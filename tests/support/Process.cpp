/*
 * Starts a child program with posix_spawnp, feeds its standard input through a pipe and returns
 * its exit code with what it printed. Standard output goes to a temporary file that is read once
 * the child has ended; standard error goes to another such file or to a pseudo-terminal, which a
 * thread drains meanwhile. The order of closing matters: this process gives up its copies of the
 * child's ends before feeding it, and ends the input before waiting for it.
 */
#include "Process.h"

#include "TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fourmend::testing {

namespace {

std::string Slurp(const std::string& path) {
    const auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// A descriptor, closed when it goes.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor = -1) : Value(descriptor) {}
    // A copy would close the same number a second time, when it may already stand for another open
    // file.
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() { Close(); }

    int Get() const { return Value; }
    // Lets openpty store a descriptor here; it must hold none yet, as the old number would be
    // overwritten without being closed.
    int* Out() { return &Value; }
    void Close() {
        if (Value >= 0) {
            ::close(Value);
            // With -1 stored, a later Close or the destructor does nothing, so closing early is
            // fine.
            Value = -1;
        }
    }

private:
    int Value;
};

// Everything that is written to `descriptor` until its other end is closed.
std::string ReadToEnd(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return text; // a pseudo-terminal ends with EIO once its last user has closed it
        }
    }
}

} // namespace

TProcessResult RunProcess(const std::vector<std::string>& arguments) {
    return RunProcess(arguments, TProcessSetup{});
}

TProcessResult RunProcess(const std::vector<std::string>& arguments, const TProcessSetup& setup) {
    TTempDir output;
    const std::string outPath = output.File("out");
    const std::string errPath = output.File("err");

    int input[2] = {-1, -1};
    // O_CLOEXEC keeps the child from inheriting the write end; holding that itself, it would never
    // see its input end. The dup2 action below gives it the read end as a descriptor without the
    // flag.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    TDescriptor inputRead(input[0]);
    TDescriptor inputWrite(input[1]);
    TDescriptor terminal;
    TDescriptor terminalUser;
    if (setup.ErrOnTerminal) {
        winsize size{.ws_row = 24, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
        if (::openpty(terminal.Out(), terminalUser.Out(), nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
        ::fcntl(terminal.Get(), F_SETFD, FD_CLOEXEC);
        ::fcntl(terminalUser.Get(), F_SETFD, FD_CLOEXEC);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputRead.Get(), STDIN_FILENO);
    // A file, unlike a pipe, needs nobody to empty it, so a program that prints a lot cannot block
    // while its input is still being written.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (setup.ErrOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, terminalUser.Get(), STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // A program that stops reading early must not end this process with SIGPIPE, and the program
    // gets the signal's default disposition whatever this process has.
    ::signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaulted;
    sigemptyset(&defaulted);
    sigaddset(&defaulted, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaulted);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    // posix_spawnp returns the error number itself. The first argument is both the program
    // searched for and its argv[0], so `arguments` must not be empty.
    const int failed = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    // While this process held the read end, writing to a program that has gone would fill the pipe
    // and block instead of failing; while it held the terminal's user end, ReadToEnd would never
    // finish.
    inputRead.Close();
    terminalUser.Close();

    std::string onTerminal;
    std::thread reader;
    if (setup.ErrOnTerminal) {
        reader = std::thread([&] { onTerminal = ReadToEnd(terminal.Get()); });
    }
    for (std::size_t i = 0; i < setup.InputParts.size(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(setup.Pause);
        }
        const std::string& part = setup.InputParts[i];
        // write may take less than it is given: for 10 bytes taken as 4 and then 6, `written` goes
        // 0, 4, 10.
        for (std::size_t written = 0; written < part.size();) {
            const ssize_t count =
                ::write(inputWrite.Get(), part.data() + written, part.size() - written);
            if (count < 0) {
                break; // the program stopped reading
            }
            written += static_cast<std::size_t>(count);
        }
    }
    // Must come before waitpid, since a program that reads to the end of its input would not exit
    // otherwise.
    inputWrite.Close();

    int status = 0;
    ::waitpid(child, &status, 0);
    // Only after the join is `onTerminal` complete and free to be read by this thread.
    if (reader.joinable()) {
        reader.join();
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath),
            setup.ErrOnTerminal ? onTerminal : Slurp(errPath)};
}

bool HasProgram(const std::string& name) {
    // `name` becomes part of the shell's command text unquoted, so it has to be a plain word.
    return RunProcess({"sh", "-c", "command -v " + name}).ExitCode == 0;
}

} // namespace fourmend::testing
