// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileOutcome.h"
#include "FolderWalk.h"
#include "NamedFileCode.h"
#include "PrintableText.h"
#include "TextCatalogue.h"

#include <functional>
#include <string>
#include <vector>

namespace fourmend {

// How a file error reads in the lines below: its message, unless the caller adds to it (the
// command line adds the system's own words for a bare error number).
using TErrorWording = std::function<std::string(const TFileError&)>;

// The error's words as the lines below give them: its message in the language of `texts`, with
// what `wording` adds to it.
std::string WordedError(const TFileError& error, const TErrorWording& wording,
                        const TTextCatalogue& texts = TEnglishTexts());

// One line, without line end, saying what a run did with a file. The lines below are in the
// language of `texts`; file names and codes are as they are.
std::string DescribeOutcome(const TFileOutcome& outcome, const TErrorWording& wording = {},
                            const TTextCatalogue& texts = TEnglishTexts());

// One line, without line end, for each thing that could not be given back to the file: its
// date, its read-only attribute.
std::vector<std::string> DescribeRestoreFailures(const TFileOutcome& outcome,
                                                 const TErrorWording& wording = {},
                                                 const TTextCatalogue& texts = TEnglishTexts());

// What the line of DescribeReading says after the file's name: which code the file carries or
// why none could be read.
std::string ReadingText(const TCodeReading& reading, const TErrorWording& wording = {},
                        const TTextCatalogue& texts = TEnglishTexts());

// One line, without line end, saying which code a file carries or why none could be read.
std::string DescribeReading(const std::string& path, const TCodeReading& reading,
                            const TErrorWording& wording = {},
                            const TTextCatalogue& texts = TEnglishTexts());

// One line, without line end, saying what kept a folder walk from a part of a folder.
std::string DescribeWalkProblem(const TWalkProblem& problem, const TErrorWording& wording = {},
                                const TTextCatalogue& texts = TEnglishTexts());

} // namespace fourmend
