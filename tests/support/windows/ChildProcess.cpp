// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"

#include "WideText.h"

#include <future>
#include <stdexcept>
#include <windows.h>

namespace fourmend::testing {

namespace {

// One argument as the program's command-line parser splits it off again: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character is known, because the parser treats them
    // as escapes only in front of a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A quote after one backslash gets 1 * 2 + 1 = 3 backslashes: two stand for the original
        // and one escapes the quote. Before any other character the count is unchanged, so C:\dir
        // keeps its single backslash.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// A pipe set up for a child's output: the write end can be inherited and the read end stays here.
// A null Write means that the end was closed or handed to another owner.
class TPipe {
public:
    TPipe() {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!::CreatePipe(&Read, &Write, &inherited, 0)) {
            throw std::runtime_error("cannot make a pipe");
        }
        // Only the child's end is inherited.
        ::SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() {
        ::CloseHandle(Read);
        CloseWriteEnd();
    }

    // Reading reaches its end only when every write handle is closed, so the parent must call this
    // after starting the child and before ReadAll. Repeated calls do nothing.
    void CloseWriteEnd() {
        if (Write != nullptr) {
            ::CloseHandle(Write);
            Write = nullptr;
        }
    }

    std::string ReadAll() const {
        std::string text;
        char buffer[4096];
        DWORD count = 0;
        // When the last writer has gone ReadFile fails with a broken-pipe error, which is the
        // normal end here.
        while (::ReadFile(Read, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            text.append(buffer, count);
        }
        return text;
    }

    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
};

} // namespace

// The command line is not const because CreateProcessW may write into its buffer. There are up to
// five tries with 200 ms after each failure, so giving up takes at least a second.
DWORD StartProcess(std::wstring& commandLine, bool inheritHandles, DWORD flags,
                   STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    DWORD error = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr,
                             inheritHandles ? TRUE : FALSE, flags, nullptr, nullptr, &startup,
                             &process)) {
            return 0;
        }
        // Read before Sleep, which could replace the thread's last error.
        error = ::GetLastError();
        ::Sleep(200);
    }
    return error;
}

TChildResult RunChild(const std::vector<std::string>& arguments) {
    std::wstring commandLine;
    for (const auto& argument : arguments) {
        // Each argument must be valid UTF-8, since the converted text is used without a check.
        // Arguments are joined by single spaces, with none before the first.
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(*WideFromUtf8(argument));
    }
    // Reading from NUL gives the end of input at once. The handle has to be made inheritable
    // before the child can use it.
    const HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    TPipe out;
    TPipe err;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out.Write;
    startup.hStdError = err.Write;
    PROCESS_INFORMATION process{};
    const DWORD error = StartProcess(commandLine, true, CREATE_NO_WINDOW, startup, process);
    ::CloseHandle(input);
    // The child has its own copies by now. If these stayed open, the reads below would never end.
    out.CloseWriteEnd();
    err.CloseWriteEnd();
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments.front() + ": Windows error " +
                                 std::to_string(error));
    }
    // Both pipes are read at once, so that neither can fill up and stall the child.
    auto errText = std::async(std::launch::async, [&err] { return err.ReadAll(); });
    TChildResult result;
    result.Out = out.ReadAll();
    // Waits for the reading thread, which uses `err`, before the exit code is fetched.
    result.Err = errText.get();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &result.ExitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

// Returns only when the holder has reported that the file is open, so a test can rely on the lock
// from then on.
THeldByOtherProcess::THeldByOtherProcess(const std::string& path, bool shareReadWrite) {
    std::wstring commandLine = Quoted(*WideFromUtf8(FOURMEND_HOLD_FILE_PATH)) + L" " +
                               Quoted(*WideFromUtf8(path)) +
                               (shareReadWrite ? L" read-write" : L" none");
    // This pipe runs the other way, from here to the child, so the inheritance of its two ends is
    // swapped below.
    TPipe in;
    TPipe out;
    // The child reads from the pipe's read end; the write end stays here and is not inherited.
    ::SetHandleInformation(in.Read, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    ::SetHandleInformation(in.Write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Read;
    startup.hStdOutput = out.Write;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (const DWORD error = StartProcess(commandLine, true, CREATE_NO_WINDOW, startup, process)) {
        throw std::runtime_error("cannot start hold_file.exe: Windows error " +
                                 std::to_string(error));
    }
    ::CloseHandle(process.hThread);
    Process = process.hProcess;
    out.CloseWriteEnd();
    char word[5] = {};
    DWORD count = 0;
    // Four characters are enough to recognise "held"; the line break after it stays unread. A
    // holder that cannot open the file prints nothing to standard output, so the read fails
    // instead. The destructor does not run when a constructor throws, so the process is ended and
    // its handle closed here.
    if (!::ReadFile(out.Read, word, 4, &count, nullptr) || std::string(word, count) != "held") {
        ::TerminateProcess(process.hProcess, 1);
        ::CloseHandle(process.hProcess);
        throw std::runtime_error("hold_file.exe could not open " + path);
    }
    // Ownership moves to this object. Were Write not cleared, the pipe's destructor would close it
    // on return, ending the holder's input and letting go of the file.
    Input = in.Write;
    in.Write = nullptr;
}

THeldByOtherProcess::~THeldByOtherProcess() {
    // The end of its input lets the holder close the file and end.
    ::CloseHandle(static_cast<HANDLE>(Input));
    ::WaitForSingleObject(static_cast<HANDLE>(Process), 10'000);
    ::CloseHandle(static_cast<HANDLE>(Process));
}

} // namespace fourmend::testing
