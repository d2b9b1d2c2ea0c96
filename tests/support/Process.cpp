#include "Process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fourmend::testing {

namespace {

std::string Slurp(const std::string& path) {
    const auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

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
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The signals that stop a program handled by default and none blocked, whatever the test
    // runner was started with (nohup, for one, ignores SIGHUP).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stopping;
    sigset_t none;
    sigemptyset(&stopping);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stopping, signal);
    }
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &stopping);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const int failed = ::posix_spawnp(&Child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

TStartedProcess::~TStartedProcess() {
    if (!Waited) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
    }
}

TProcessResult TStartedProcess::Wait() {
    int status = 0;
    ::waitpid(Child, &status, 0);
    Waited = true;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(Output.File("out")),
            Slurp(Output.File("err"))};
}

TProcessResult RunProcess(const std::vector<std::string>& arguments) {
    return TStartedProcess(arguments).Wait();
}

bool HasProgram(const std::string& name) {
    return RunProcess({"sh", "-c", "command -v " + name}).ExitCode == 0;
}

} // namespace fourmend::testing
