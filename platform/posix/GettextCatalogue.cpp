// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GettextCatalogue.h"

#include "LocaleCharset.h"

#include <clocale>
#include <libintl.h>
#include <limits.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fourmend {

namespace {

constexpr const char* Domain = "fourmend";

bool IsFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

TGettextCatalogue::TGettextCatalogue(const std::string& localeFolder, TCatalogueCharset charset) {
    ::bindtextdomain(Domain, localeFolder.c_str());
    // The catalogues are UTF-8; gettext converts them into another set asked for.
    const TLocaleCharset locale = charset == TCatalogueCharset::ccLocale
                                      ? LocaleCharset()
                                      : TLocaleCharset{.Name = "UTF-8", .Charset = Utf8Charset};
    ::bind_textdomain_codeset(Domain, locale.Name.c_str());
    TextCharset = locale.Charset;
}

std::string TGettextCatalogue::Text(const char* english) const {
    return ::dgettext(Domain, english);
}

std::string TGettextCatalogue::Plural(const char* english, const char* englishPlural,
                                      std::uint64_t count) const {
    // A count beyond what gettext takes (on a system whose long has 32 bits) chooses by its value
    // modulo a million, the forms of every language repeating by then.
    constexpr std::uint64_t Largest = std::numeric_limits<unsigned long>::max();
    const auto n = static_cast<unsigned long>(count <= Largest ? count : count % 1000000 + 1000000);
    return ::dngettext(Domain, english, englishPlural, n);
}

void UseUserLanguage() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
}

std::string CatalogueFolder() {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    std::string folder = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
    std::string nearest;
    for (int up = 0; up < 3; ++up) {
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) {
            break;
        }
        folder.erase(slash);
        if (up == 1) {
            nearest = folder + "/share/locale";
        }
        if (up > 0 && IsFile(folder + "/share/locale/de/LC_MESSAGES/fourmend.mo")) {
            return folder + "/share/locale";
        }
    }
    return nearest.empty() ? "/usr/share/locale" : nearest;
}

} // namespace fourmend
