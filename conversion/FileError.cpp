// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileError.h"

namespace fourmend {

std::string ErrorMessage(int code) {
    switch (code) {
    case ecFileNotFound:
        return "File not found";
    case ecInvalidFilename:
        return "Invalid filename";
    case ecTooManyOpenFiles:
        return "Too many open files";
    case ecFileAccessDenied:
        return "File access denied";
    case ecReadBeyondEndOfFile:
        return "Read beyond end of file";
    case ecDiskFull:
        return "Disk full";
    case 106: // in the table, though no file call gives it
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

std::string WithSystemWords(const TFileError& error, const std::string& words) {
    if (words.empty() || error.Message != "I/O error " + std::to_string(error.Code)) {
        return error.Message;
    }
    return error.Message + " (" + words + ")";
}

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

} // namespace fourmend
