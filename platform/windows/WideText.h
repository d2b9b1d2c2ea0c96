// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fourmend {

// Text as the program keeps it (UTF-8) turned into what the Windows calls take (UTF-16), or
// nothing when it is not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// UTF-8 text turned into UTF-16 for showing it: a byte that is not valid UTF-8 becomes U+FFFD.
std::wstring WideShowingInvalid(std::string_view text);

// UTF-16 from Windows turned into UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

} // namespace fourmend
