// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileError.h"

namespace fourmend {

namespace {

std::string UnlistedMessage(int code, const TTextCatalogue& texts) {
    return FormatText(texts.Text("I/O error %s"), {std::to_string(code)});
}

// Stays in English inside the error, because TranslatedErrorMessage recognises the error by
// comparing it; the translation is looked up only there.
constexpr const char* DateNotKeptMessage =
    N_("the file system reported success but kept another date");

} // namespace

std::string ErrorMessage(int code, const TTextCatalogue& texts) {
    switch (code) {
    case ecFileNotFound:
        return texts.Text("File not found");
    case ecInvalidFilename:
        return texts.Text("Invalid filename");
    case ecTooManyOpenFiles:
        return texts.Text("Too many open files");
    case ecFileAccessDenied:
        return texts.Text("File access denied");
    case ecReadBeyondEndOfFile:
        return texts.Text("Read beyond end of file");
    case ecDiskFull:
        return texts.Text("Disk full");
    case 106: // in the table, though no file call gives it
        return texts.Text("Invalid numeric input");
    default:
        return UnlistedMessage(code, texts);
    }
}

TFileError DateNotKeptError() {
    return {0, DateNotKeptMessage};
}

std::string TranslatedErrorMessage(const TFileError& error, const TTextCatalogue& texts) {
    // Compares code and words together, so another error with code 0 is not taken for this one.
    if (error == DateNotKeptError()) {
        return texts.Text(DateNotKeptMessage);
    }
    // The code alone does not decide: the words must be the table's English ones for that code, or
    // a system's own message would be lost.
    if (error.Message == ErrorMessage(error.Code)) {
        return ErrorMessage(error.Code, texts);
    }
    // Reached with a code the table also has: Unlisted(5) reads "I/O error 5", not "File access
    // denied", and must keep its number when translated.
    if (error.Message == TFileError::Unlisted(error.Code).Message) {
        return UnlistedMessage(error.Code, texts);
    }
    return error.Message;
}

std::string WithSystemWords(const TFileError& error, const std::string& words) {
    // Tests the words, not the code, so Unlisted(5) gets the addition while "Disk full" stays as
    // it is.
    if (words.empty() || error.Message != "I/O error " + std::to_string(error.Code)) {
        return error.Message;
    }
    return error.Message + " (" + words + ")";
}

std::string WithFullStop(const std::string& message) {
    // The cast keeps bytes above 127, as in UTF-8 letters, from counting as negative where char is
    // signed. "Disk full" gains a stop; a message ending in ")" or "." does not, as neither sorts
    // after it.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

} // namespace fourmend
