// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WildcardMatches.h"

#include "OwnedHandle.h"

#include <algorithm>
#include <windows.h>

namespace fourmend {

// Lists the matches of the pattern's last part through one Windows search, sorts the bare names,
// then puts the folder part, kept exactly as typed, in front of each.
std::vector<std::wstring> WildcardMatches(const std::wstring& pattern) {
    // With no separator, npos + 1 wraps to 0 and the folder part is empty; "D:\a\*.txt" gives 5,
    // so the folder part is "D:\a\".
    const std::size_t nameStart = pattern.find_last_of(L"\\/:") + 1;
    const std::wstring folder = pattern.substr(0, nameStart);
    if (folder.find_first_of(L"*?") != std::wstring::npos) {
        return {};
    }
    WIN32_FIND_DATAW found{};
    // The standard information and no extra flags: what Windows Vista takes too.
    const auto search = OwnUnlessInvalid<TFindHandle>(::FindFirstFileExW(
        pattern.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0));
    std::vector<std::wstring> names;
    // A search that fails for whatever reason counts as no match.
    if (!search) {
        return names;
    }
    // The opening call has already filled `found`, so its entry is taken before asking for the
    // next.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search.get(), &found));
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
