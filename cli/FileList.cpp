// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileList.h"

#include "ListNames.h"
#include "OutcomeText.h"
#include "Utf16Decoder.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fourmend {

namespace {

// Lists are read a chunk at a time, straight into a buffer of this size.
constexpr std::size_t ChunkSize = 64 * 1024;

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianByteOrderMark = "\xFF\xFE";

// Reads the next chunk of `list` into `chunk`; the bytes read, 0 at the end.
std::size_t ReadChunk(std::istream& list, std::array<char, ChunkSize>& chunk) {
    list.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return static_cast<std::size_t>(list.gcount());
}

// The byte-order mark that `text` starts with, if it is one a list of lines is taken with.
std::string_view ByteOrderMark(std::string_view text) {
    for (const auto mark : {Utf8ByteOrderMark, Utf16LittleEndianByteOrderMark}) {
        if (text.starts_with(mark)) {
            return mark;
        }
    }
    return {};
}

} // namespace

std::optional<std::string> ReadFileList(std::istream& list, char separator,
                                        std::vector<std::string>& files) {
    std::array<char, ChunkSize> chunk;
    TListNames names(separator, files);
    std::optional<TUtf16Decoder> utf16;
    std::string decoded;
    bool first = true;
    for (std::size_t size; (size = ReadChunk(list, chunk)) > 0;) {
        const char* begin = chunk.data();
        const char* const end = begin + size;
        if (first && separator == '\n') {
            // A mark cut by the chunk's end is not seen: chunks are far longer than marks, and
            // only a list shorter than a mark is read in pieces that small.
            const std::string_view mark = ByteOrderMark({begin, size});
            if (mark == Utf16LittleEndianByteOrderMark) {
                utf16.emplace();
            }
            begin += mark.size();
        }
        first = false;
        std::optional<std::string> fault;
        if (utf16) {
            decoded.clear();
            const bool valid = utf16->Take(begin, end, decoded);
            fault = names.Take(decoded.data(), decoded.data() + decoded.size());
            if (!fault && !valid) {
                fault = "is not valid UTF-16 in line " + std::to_string(names.Number());
            }
        } else {
            fault = names.Take(begin, end);
        }
        if (fault) {
            return fault;
        }
    }
    if (utf16 && !utf16->Complete()) {
        return "is not valid UTF-16 in line " + std::to_string(names.Number()) +
               ": it ends within a character";
    }
    return names.Finish();
}

std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files, const TListOpener& open) {
    const std::string list = path == "-" ? "from standard input" : PrintableText(path);
    const auto failed = [&list](const char* what) {
        return std::string("cannot ") + what + " the file list " + list + ": " +
               std::generic_category().message(errno);
    };
    std::unique_ptr<std::istream> file;
    std::istream* input = standardInput;
    if (path != "-") {
        if (open) {
            file = open(path);
        } else {
            // A path of UTF-8 characters: Windows opens it by its UTF-16 name, POSIX by these
            // bytes.
            auto stream = std::make_unique<std::ifstream>(
                std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
            if (*stream) {
                file = std::move(stream);
            }
        }
        if (!file) {
            return failed("open");
        }
        input = file.get();
    }
    if (input == nullptr) {
        return std::nullopt;
    }
    // A failed read ends the list as its end would; only errno tells the two apart.
    errno = 0;
    const auto fault = ReadFileList(*input, separator, files);
    if (input->bad() || errno != 0) {
        return failed("read");
    }
    if (fault) {
        return "the file list " + list + " " + *fault;
    }
    return std::nullopt;
}

} // namespace fourmend
