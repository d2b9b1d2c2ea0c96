// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WildcardMatches.h"

#include <algorithm>
#include <windows.h>

namespace fourmend {

namespace {

// Closes a search that FindFirstFileExW began.
class TFindHandle {
public:
    explicit TFindHandle(HANDLE handle) : Handle(handle) {}
    TFindHandle(const TFindHandle&) = delete;
    TFindHandle& operator=(const TFindHandle&) = delete;
    ~TFindHandle() {
        if (Valid()) {
            ::FindClose(Handle);
        }
    }

    bool Valid() const { return Handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return Handle; }

private:
    HANDLE Handle;
};

} // namespace

std::vector<std::wstring> WildcardMatches(const std::wstring& pattern) {
    const std::size_t nameStart = pattern.find_last_of(L"\\/:") + 1;
    const std::wstring folder = pattern.substr(0, nameStart);
    if (folder.find_first_of(L"*?") != std::wstring::npos) {
        return {};
    }
    WIN32_FIND_DATAW found{};
    // The standard information and no extra flags: what Windows Vista takes too.
    const TFindHandle search(::FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found,
                                                FindExSearchNameMatch, nullptr, 0));
    std::vector<std::wstring> names;
    if (!search.Valid()) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search.Get(), &found));
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                      static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    for (auto& name : names) {
        name.insert(0, folder);
    }
    return names;
}

} // namespace fourmend
