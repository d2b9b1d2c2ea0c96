// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Starts programs for tests with posix_spawnp and gathers their exit code and output. Output
// normally goes to files in a temporary directory that are read back once the program has been
// waited for, so a program that prints a lot cannot stall on a full pipe. TStartedProcess leaves
// the program running until Wait, while RunProcess feeds it input, may signal it, and returns when
// it has ended. Both hand on this process's environment and use the same spawn attributes to give
// the program known signal handling.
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
    // A negative value stands for no descriptor, and Close then does nothing.
    explicit TDescriptor(int descriptor = -1) : Value(descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() { Close(); }

    int Get() const { return Value; }
    // Lets a system call store a descriptor here directly. What was held before is not closed, so
    // this is for an object that is still empty.
    int* Out() { return &Value; }
    void Close() {
        if (Value >= 0) {
            ::close(Value);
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

// The arguments as posix_spawnp takes them, ended by a null pointer.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // The pointers borrow the strings' own storage, so `arguments` must stay alive and
        // unchanged until the spawn call has returned. The cast only satisfies the signature.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Spawn attributes under which the program handles SIGPIPE and the signals that stop a program
// by default, with none blocked, whatever the test runner was started with (nohup, for one,
// ignores SIGHUP).
class TSpawnAttributes {
public:
    TSpawnAttributes() {
        posix_spawnattr_init(&Attributes);
        sigset_t defaulted;
        sigset_t none;
        sigemptyset(&defaulted);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            sigaddset(&defaulted, signal);
        }
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&Attributes, &defaulted);
        posix_spawnattr_setsigmask(&Attributes, &none);
        // Without these flags posix_spawnp ignores both sets stored above.
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    TSpawnAttributes(const TSpawnAttributes&) = delete;
    TSpawnAttributes& operator=(const TSpawnAttributes&) = delete;
    ~TSpawnAttributes() { posix_spawnattr_destroy(&Attributes); }

    const posix_spawnattr_t* Get() const { return &Attributes; }

private:
    posix_spawnattr_t Attributes;
};

} // namespace
TStartedProcess::TStartedProcess(const std::vector<std::string>& arguments) {
    const std::string outPath = Output.File("out");
    const std::string errPath = Output.File("err");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv = ArgumentVector(arguments);

    const TSpawnAttributes attributes;
    // The posix_spawn functions return the error number itself rather than setting errno, so any
    // nonzero value is a failure.
    const int failed =
        ::posix_spawnp(&Child, argv[0], &actions, attributes.Get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

// The body runs before Output is destroyed, so the program is dead and reaped before the directory
// it writes into is removed.
TStartedProcess::~TStartedProcess() {
    if (!Waited) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

TProcessResult TStartedProcess::Wait() {
    int status = 0;
    ::waitpid(Child, &status, 0);
    // Once reaped, the process number may be given to another process; this keeps the destructor
    // from killing that one.
    Waited = true;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(Output.File("out")),
            Slurp(Output.File("err"))};
}

// An empty setup has no input parts, so the program finds its standard input at its end straight
// away.
TProcessResult RunProcess(const std::vector<std::string>& arguments) {
    return RunProcess(arguments, TProcessSetup{});
}

TProcessResult RunProcess(const std::vector<std::string>& arguments, const TProcessSetup& setup) {
    TTempDir output;
    const std::string outPath = output.File("out");
    const std::string errPath = output.File("err");

    int input[2] = {-1, -1};
    // Close-on-exec matters here: a program that inherited the write end of its own input would
    // never see that input end. The copy that dup2 makes on descriptor 0 does not carry the flag.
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
    TDescriptor closedPipe;
    // The reading end is closed before the program starts, so its first write already meets a
    // broken pipe. The output file is then not created, and Out comes back empty.
    if (setup.OutToClosedPipe) {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        ::close(ends[0]);
        *closedPipe.Out() = ends[1];
        posix_spawn_file_actions_adddup2(&actions, closedPipe.Get(), STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (setup.ErrOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, terminalUser.Get(), STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char*> argv = ArgumentVector(arguments);

    // A program that stops reading early must not end this process with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // An ignored signal stays ignored across exec, so without these attributes the program would
    // inherit the SIGPIPE setting made just above.
    const TSpawnAttributes attributes;
    pid_t child = 0;
    const auto started = std::chrono::steady_clock::now();
    const int failed =
        ::posix_spawnp(&child, argv[0], &actions, attributes.Get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    // The parent's copies of the program's ends must go: writing input fails only when no reader
    // is left, and the terminal reports its end only when no user of it is left.
    inputRead.Close();
    terminalUser.Close();

    closedPipe.Close();

    // Waits `pause`, or less if the program ends first; says whether it has ended.
    int status = 0;
    bool ended = false;
    auto endedAt = started;
    // Polls about every 5 ms, so `endedAt` can trail the real end by roughly that much. A
    // successful waitpid reaps the child, which is why `ended` is kept and checked before any
    // later kill or wait. With a pause of zero the loop does not poll at all.
    const auto waitOrEnd = [&](std::chrono::milliseconds pause) {
        const auto until = std::chrono::steady_clock::now() + pause;
        while (!ended && std::chrono::steady_clock::now() < until) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                endedAt = std::chrono::steady_clock::now();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return ended;
    };

    std::string onTerminal;
    std::thread reader;
    if (setup.ErrOnTerminal) {
        // The terminal is drained while input is still being written; otherwise the program could
        // block on a full terminal and stop reading, with this thread stuck writing to it.
        reader = std::thread([&] { onTerminal = ReadToEnd(terminal.Get()); });
    }
    // The first part is written at once. The signal belongs to the second turn, so it needs at
    // least two parts. With parts "a" and "b", SignalAfter 100 ms and Pause 50 ms, "a" goes out at
    // 0, the signal at about 100 ms and "b" at about 150 ms. If the program ends during either
    // wait, nothing more is sent.
    for (std::size_t i = 0; i < setup.InputParts.size(); ++i) {
        if (i == 1 && setup.Signal != 0 && !waitOrEnd(setup.SignalAfter)) {
            ::kill(child, setup.Signal);
        }
        if (i > 0 && waitOrEnd(setup.Pause)) {
            break;
        }
        const std::string& part = setup.InputParts[i];
        for (std::size_t written = 0; written < part.size();) {
            const ssize_t count =
                ::write(inputWrite.Get(), part.data() + written, part.size() - written);
            if (count < 0) {
                break; // the program stopped reading
            }
            written += static_cast<std::size_t>(count);
        }
    }
    // This is the end of input for the program. It has to come before the blocking wait, or a
    // program that reads to the end would never finish.
    inputWrite.Close();

    if (!ended) {
        ::waitpid(child, &status, 0);
        endedAt = std::chrono::steady_clock::now();
    }
    // The thread owns `onTerminal` until it is joined, so the text is used only after this.
    if (reader.joinable()) {
        reader.join();
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath),
            setup.ErrOnTerminal ? onTerminal : Slurp(errPath), endedAt - started};
}

// The name becomes part of a shell command as it stands, so it must be a plain word. The shell's
// own built-in commands count as found too.
bool HasProgram(const std::string& name) {
    return RunProcess({"sh", "-c", "command -v " + name}).ExitCode == 0;
}

} // namespace fourmend::testing
