// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLineArguments.h"

#include "Handles.h"
#include "MessageBoxes.h"
#include "WideText.h"

#include <vector>

namespace fourmend {

namespace {

// `path` from the current folder, as the open-file dialog would give it; `path` itself where
// Windows cannot say.
std::wstring FullPath(const std::wstring& path) {
    // With no buffer, the call returns the size needed including the closing NUL: for a.avi in
    // C:\v, the path C:\v\a.avi has 10 characters, so 11.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // On success the second call leaves the NUL out of its count, 10 in that example. A count of
    // `needed` or more means the path no longer fits, as when the current folder has changed
    // between the calls.
    if (length == 0 || length >= needed) {
        return path;
    }
    // Cuts off the NUL, which would otherwise stay in the string as a character.
    full.resize(length);
    return full;
}

} // namespace

TWindowArguments ReadCommandLine(const wchar_t* commandLine) {
    int count = 0;
    const TLocalMemory<LPWSTR> split(CommandLineToArgvW(commandLine, &count));
    if (!split) {
        return {};
    }
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i) {
        utf8.push_back(Utf8FromWide(split.get()[i]));
    }
    // These pointers refer into the strings of `utf8`, so they are taken only once it is full: a
    // later push_back could move the strings.
    std::vector<const char*> argv;
    for (const std::string& argument : utf8) {
        argv.push_back(argument.c_str());
    }
    TWindowArguments arguments = ReadWindowArguments(count, argv.data());
    // Paths are completed only after the arguments are read, so that an option is never taken for
    // a file name.
    for (std::string& file : arguments.Files) {
        file = Utf8FromWide(FullPath(WideShowingInvalid(file)));
    }
    return arguments;
}

std::optional<int> AnswerInBox(const TWindowArguments& arguments, const TTextCatalogue& texts) {
    switch (arguments.Request) {
    case TWindowArguments::wrOpen:
        return std::nullopt;
    case TWindowArguments::wrHelp:
        ShowMessage(nullptr, WindowHelpText(texts));
        return 0;
    case TWindowArguments::wrVersion:
        ShowMessage(nullptr, WindowVersionText(texts));
        return 0;
    case TWindowArguments::wrWrong:
        ShowErrorBox(nullptr, FormatText(texts.Text("unknown option %s"), {arguments.Wrong}) +
                                  "\n" + texts.Text("Run with --help for more information."));
        return 2;
    }
    // Reached only if Request holds none of the values above; the window then opens.
    return std::nullopt;
}

} // namespace fourmend
