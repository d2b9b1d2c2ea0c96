// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JoinCheck.h"

#include <algorithm>

namespace fourmend {

namespace {

// Whether the file is compared: it carries one of the two codes, and its format was read.
bool IsCompared(const TJoinFile& file) {
    return file.Format != nullptr && file.Code &&
           (SameCode(*file.Code, CapturedCode) || SameCode(*file.Code, NewCompressedCode));
}

// A format the compared files share: the first file that has it, and how many do.
struct TSharedFormat {
    std::size_t First = 0;
    std::size_t Files = 0;
};

} // namespace

TJoinCheck CheckJoin(const std::vector<TJoinFile>& files) {
    TJoinCheck check;
    std::vector<TSharedFormat> shared;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!IsCompared(files[i])) {
            continue;
        }
        ++check.Compared;
        const auto same = std::find_if(shared.begin(), shared.end(), [&](const auto& format) {
            return FormatDifferences(*files[format.First].Format, *files[i].Format) == 0;
        });
        if (same != shared.end()) {
            ++same->Files;
        } else {
            shared.push_back({i, 1});
        }
    }
    if (shared.empty()) {
        return check;
    }
    // max_element gives the first of the formats that as many files share, the one met first.
    const auto most =
        std::max_element(shared.begin(), shared.end(),
                         [](const auto& a, const auto& b) { return a.Files < b.Files; });
    check.Reference = most->First;
    const TMediaFormat& reference = *files[most->First].Format;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!IsCompared(files[i])) {
            continue;
        }
        if (const unsigned differences = FormatDifferences(reference, *files[i].Format)) {
            check.Mismatches.push_back({i, differences});
            check.Differences |= differences;
        }
    }
    return check;
}

std::string MismatchText(unsigned differences, const TTextCatalogue& texts) {
    return DifferencesText(differences, N_("and"), texts);
}

std::vector<std::string> DescribeComparedFormats(const std::vector<TJoinFile>& files,
                                                 const TTextCatalogue& texts) {
    std::vector<const TMediaFormat*> formats;
    formats.reserve(files.size());
    for (const TJoinFile& file : files) {
        formats.push_back(IsCompared(file) ? file.Format : nullptr);
    }
    return DescribeFormats(formats, texts);
}

std::string JoinWarning(const TJoinCheck& check, const std::string& referenceName,
                        const std::string& where, const TTextCatalogue& texts) {
    const std::size_t count = check.Mismatches.size();
    if (count == 0) {
        return {};
    }
    // Translators: the number of files, the name of the file whose format most files share, what
    // differs ("frame size or audio format"), then where the user finds which files differ
    // ("below." or the Show Details... button).
    return FormatText(texts.Plural("%s file differs from %s in %s and may not join: see %s",
                                   "%s files differ from %s in %s and may not join: see %s", count),
                      {std::to_string(count), referenceName,
                       DifferencesText(check.Differences, N_("or"), texts), where});
}

} // namespace fourmend
