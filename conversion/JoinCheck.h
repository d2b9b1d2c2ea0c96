// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HandlerCode.h"
#include "MediaFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fourmend {

// What the join check takes of a file: the code it carries and the format its header gave, each
// when read.
struct TJoinFile {
    std::optional<THandlerCode> Code;
    const TMediaFormat* Format = nullptr;
};

// A file whose format differs from the reference's, and in what (TFormatDifference bits).
struct TJoinMismatch {
    std::size_t Index = 0;
    unsigned Differences = 0;
};

// Whether files will join: each format compared with the one most of them share.
struct TJoinCheck {
    // The place of the file the others are compared with: the first file of the format most
    // files share or, where formats are shared by as many files, of the one met first.
    std::optional<std::size_t> Reference;
    // How many files were compared, the reference included.
    std::size_t Compared = 0;
    // In the files' order.
    std::vector<TJoinMismatch> Mismatches;
    // Every difference found, all files together.
    unsigned Differences = 0;
};

// Compares the formats of the files that carry DIV3 or div3, the files that are made to join. A
// file of another code, or one without a format (no AVI file, a damaged header, not opened, a
// repeat), is left out of the comparison.
TJoinCheck CheckJoin(const std::vector<TJoinFile>& files);

// What one file's format differs in from the reference's, every difference named: "frame size
// and audio format".
std::string MismatchText(unsigned differences, const TTextCatalogue& texts = TEnglishTexts());

// The format of each file the check compared, with the frame rate exact where two of them would
// print alike (DescribeFormats); an empty text for a file not compared.
std::vector<std::string> DescribeComparedFormats(const std::vector<TJoinFile>& files,
                                                 const TTextCatalogue& texts = TEnglishTexts());

// The paragraph that says some files may not join, naming the reference file `referenceName` and
// ending in "see " and `where`; empty when all files agree.
std::string JoinWarning(const TJoinCheck& check, const std::string& referenceName,
                        const std::string& where, const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
