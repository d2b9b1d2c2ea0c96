// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemErrorWords.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace fourmend {

std::string SystemErrorWords(int code) {
    // The GNU strerror_r, which gives the words without touching a buffer shared by threads.
    char buffer[256];
    return ::strerror_r(code, buffer, sizeof buffer);
}

std::string FileErrorInSystemWords(const TFileError& error) {
    return WithSystemWords(error, SystemErrorWords(error.Code));
}

namespace {

// Text in the locale's character set, in UTF-8. The C library's translations cannot be asked for
// in another set than the locale's: it keeps each text once converted, in whichever set was asked
// first. Bytes that do not convert are left out.
std::string Utf8FromLocaleSet(const std::string& text) {
    const char* charset = ::nl_langinfo(CODESET);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || std::strcmp(charset, "UTF-8") == 0) {
        return text;
    }
    const iconv_t conversion = ::iconv_open("UTF-8//IGNORE", charset);
    if (conversion == reinterpret_cast<iconv_t>(-1)) {
        return text;
    }
    std::string in = text;
    std::string out(text.size() * 4, '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    (void)::iconv(conversion, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(conversion);
    out.resize(out.size() - toLeft);
    return out;
}

} // namespace

std::string FileErrorInUtf8SystemWords(const TFileError& error) {
    return Utf8FromLocaleSet(FileErrorInSystemWords(error));
}

} // namespace fourmend
