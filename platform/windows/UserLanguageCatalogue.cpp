// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "UserLanguageCatalogue.h"

#include "MoCatalogue.h"

#include <cwctype>
#include <optional>
#include <windows.h>

namespace fourmend {

namespace {

// The user's languages as names ("de-DE"), in the order the user prefers them.
std::vector<std::wstring> PreferredLanguages() {
    std::vector<std::wstring> names;
    ULONG count = 0;
    ULONG size = 0;
    // Without a buffer the call only tells the size needed, in characters and with the closing
    // nulls; the second call fills the buffer. If either fails, the display language below is
    // still tried.
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring buffer(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size)) {
            // Each name ends with a null and an empty name ends the list, so "de-AT", null,
            // "en-US", null, null gives two names.
            for (std::size_t start = 0; start < buffer.size() && buffer[start] != L'\0';) {
                const std::size_t end = buffer.find(L'\0', start);
                names.push_back(buffer.substr(start, end - start));
                start = end + 1;
            }
        }
    }
    // The display language comes last, as a fallback; when the list above already has it, it is
    // merely looked up twice.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) > 0) {
        names.push_back(name);
    }
    return names;
}

// The bytes of the program's resource of that name, or none.
std::optional<std::string> CatalogueResource(const std::wstring& name) {
    HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (found == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The resource's memory belongs to the loaded program and is not freed here; the caller gets a
    // copy. The size must be passed, as the bytes may contain nulls.
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

} // namespace

// Each separator puts the name built so far at the front, so longer names end up first: "de-AT"
// adds "MO_DE" at the hyphen, and "MO_DE_AT" before it at the end.
std::vector<std::wstring> CatalogueResourceNames(const std::wstring& languageName) {
    std::wstring name = L"MO_";
    std::vector<std::wstring> names;
    for (const wchar_t c : languageName) {
        if (c == L'-' || c == L'_') {
            names.insert(names.begin(), name);
            name += L'_';
        } else {
            name += static_cast<wchar_t>(std::towupper(c));
        }
    }
    // 3 is the length of "MO_": an empty language name gives no resource names.
    if (name.size() > 3) {
        names.insert(names.begin(), name);
    }
    return names;
}

std::unique_ptr<TTextCatalogue> UserLanguageCatalogue() {
    for (const std::wstring& language : PreferredLanguages()) {
        // English is the programs' own language: a user who prefers it before German gets it.
        if (language.starts_with(L"en")) {
            break;
        }
        for (const std::wstring& name : CatalogueResourceNames(language)) {
            if (auto bytes = CatalogueResource(name)) {
                auto catalogue = std::make_unique<TMoCatalogue>(std::move(*bytes));
                // A catalogue that cannot be read is passed over, and the next name or language
                // gets its turn.
                if (catalogue->Readable()) {
                    return catalogue;
                }
            }
        }
    }
    return std::make_unique<TEnglishTexts>();
}

} // namespace fourmend
