// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TextCatalogue.h"

#include <stdexcept>
#include <string>

namespace fourmend {

// Codes of the run-time error table that the file services give. The table has one more, 106
// "Invalid numeric input", which no file call produces; ErrorMessage still knows it.
enum TErrorCode : int {
    ecFileNotFound = 2,
    ecInvalidFilename = 3,
    ecTooManyOpenFiles = 4,
    ecFileAccessDenied = 5,
    ecReadBeyondEndOfFile = 100,
    ecDiskFull = 101,
};

// The message of a code of the run-time error table; any code not in it reads "I/O error N".
// In English unless `texts` say otherwise.
std::string ErrorMessage(int code, const TTextCatalogue& texts = TEnglishTexts());

// A failed file operation: its code and the words a user reads.
struct TFileError {
    int Code = 0;
    std::string Message;

    // A code of the run-time error table.
    static TFileError FromTable(int code) { return {code, ErrorMessage(code)}; }
    // A platform code that has no entry of its own in the table, shown as "I/O error N" even
    // where N happens to equal a table code.
    static TFileError Unlisted(int code) { return {code, "I/O error " + std::to_string(code)}; }

    friend bool operator==(const TFileError&, const TFileError&) = default;
};

// A date given back that the file system answered with success but did not keep: the file shows
// another date than the one set. No call failed, so its code (0) is no system's code.
TFileError DateNotKeptError();

// The error that stops a run, carrying the file error it was made of.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(TFileError error)
        : std::runtime_error(error.Message), Error(std::move(error)) {}

    TFileError Error;
};

// The error's message in the language of `texts`, where it is one of the table's, an "I/O
// error N" or a date not kept; any other message (the system's own words) as it is.
std::string TranslatedErrorMessage(const TFileError& error, const TTextCatalogue& texts);

// The error's message, followed by `words` in parentheses when the message is the bare
// "I/O error N" that no entry of the error table names and there are words to add.
std::string WithSystemWords(const TFileError& error, const std::string& words);

// The message as error boxes show it: a full stop is added when the last character sorts after
// the full stop, as a letter or a digit does.
std::string WithFullStop(const std::string& message);

} // namespace fourmend
