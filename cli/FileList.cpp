// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileList.h"

#include "ListNames.h"
#include "OutcomeText.h"
#include "Utf16Decoder.h"

#include <algorithm>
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

// The system's words for an error number, in the user's language where the system has them.
std::string SystemWords(int code) {
    return std::generic_category().message(code);
}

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

// Whether the names of a list in `text` are checked or turned into UTF-8 once they are read: all
// but those of a list as it is written where no code page is known, whose names stay bytes.
bool NamesAreDecoded(const TListText& text) {
    return text.Kind != TListText::ltAsWritten || text.CodePage != 0;
}

// Turns the names of `files` from `first` on, read from a list of 8-bit text, into UTF-8 as `text`
// has them; a name that cannot be is taken out and noted in `skipped`. `lines` holds each name's
// line.
void DecodeNames(std::vector<std::string>& files, std::size_t first,
                 const std::vector<std::size_t>& lines, const TListText& text, bool utf8,
                 std::vector<TSkippedName>* skipped, const TTextCatalogue& texts) {
    const bool allUtf8 =
        std::all_of(files.begin() + static_cast<std::ptrdiff_t>(first), files.end(),
                    [](const std::string& name) { return IsValidUtf8(name); });
    if (allUtf8 && (utf8 || text.Kind == TListText::ltAsWritten)) {
        return;
    }
    const std::string reason =
        utf8 ? texts.Text("not valid UTF-8")
             : FormatText(texts.Text("not text in code page %s"), {std::to_string(text.CodePage)});
    std::size_t kept = first;
    for (std::size_t i = first; i < files.size(); ++i) {
        std::optional<std::string> name;
        if (utf8) {
            if (IsValidUtf8(files[i])) {
                name = std::move(files[i]);
            }
        } else {
            name = text.Decode(files[i], text.CodePage);
        }
        if (name) {
            files[kept++] = std::move(*name);
        } else if (skipped != nullptr) {
            skipped->push_back({lines[i - first], std::move(files[i]), reason});
        }
    }
    files.resize(kept);
}

} // namespace

std::optional<std::string> ReadFileList(std::istream& list, char separator,
                                        std::vector<std::string>& files, const TListText& text,
                                        std::vector<TSkippedName>* skipped,
                                        const TTextCatalogue& texts) {
    std::array<char, ChunkSize> chunk;
    const std::size_t firstListed = files.size();
    std::vector<std::size_t> lines;
    TListNames names(separator, files, NamesAreDecoded(text) ? &lines : nullptr, texts);
    std::optional<TUtf16Decoder> utf16;
    std::string_view mark;
    std::string decoded;
    bool first = true;
    for (std::size_t size; (size = ReadChunk(list, chunk)) > 0;) {
        const char* begin = chunk.data();
        const char* const end = begin + size;
        if (first && separator == '\n') {
            // A mark cut by the chunk's end is not seen: chunks are far longer than marks, and
            // only a list shorter than a mark is read in pieces that small.
            mark = ByteOrderMark({begin, size});
            if (mark == Utf16LittleEndianByteOrderMark ||
                (mark.empty() && (text.Kind == TListText::ltUtf16LittleEndian ||
                                  (text.Kind == TListText::ltAsWritten &&
                                   IsPlainlyUtf16LittleEndian({begin, size}))))) {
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
                fault = FormatText(texts.Text("is not valid UTF-16 in line %s"),
                                   {std::to_string(names.Number())});
            }
        } else {
            fault = names.Take(begin, end);
        }
        if (fault) {
            return fault;
        }
    }
    if (utf16 && !utf16->Complete()) {
        return FormatText(texts.Text("is not valid UTF-16 in line %s: it ends within a character"),
                          {std::to_string(names.Number())});
    }
    if (auto fault = names.Finish()) {
        return fault;
    }
    // Names from UTF-16 are UTF-8 already; a UTF-8 byte-order mark says what the others are, and
    // so does an encoding named, but for a code page.
    if (!utf16 && NamesAreDecoded(text)) {
        const bool utf8 = mark == Utf8ByteOrderMark || (text.Kind != TListText::ltCodePage &&
                                                        text.Kind != TListText::ltAsWritten);
        DecodeNames(files, firstListed, lines, text, utf8, skipped, texts);
    }
    return std::nullopt;
}

std::string SkippedNameLine(const TSkippedName& skipped, char separator, const std::string& path,
                            const TTextCatalogue& texts) {
    const std::string number = std::to_string(skipped.Number);
    // Translators: the name as it was read, its line's (or name's) number, then why it was
    // skipped.
    if (path == "-") {
        return FormatText(separator == '\n'
                              ? texts.Text("%s (line %s of the file list from standard input): "
                                           "skipped, %s")
                              : texts.Text("%s (name %s of the file list from standard input): "
                                           "skipped, %s"),
                          {PrintableText(skipped.Bytes, texts.Charset()), number, skipped.Reason});
    }
    // Translators: the name as it was read, its line's (or name's) number, the list's name, then
    // why it was skipped.
    return FormatText(separator == '\n'
                          ? texts.Text("%s (line %s of the file list %s): skipped, %s")
                          : texts.Text("%s (name %s of the file list %s): skipped, %s"),
                      {PrintableText(skipped.Bytes, texts.Charset()), number,
                       PrintableText(path, texts.Charset()), skipped.Reason});
}

std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files, const TListOpener& open,
                                        const TListText& text, std::vector<TSkippedName>* skipped,
                                        const TTextCatalogue& texts) {
    // Translators: what failed, then the system's words for why.
    const auto failed = [&](const char* fromList, const char* fromInput) {
        return path == "-" ? FormatText(texts.Text(fromInput), {SystemWords(errno)})
                           : FormatText(texts.Text(fromList),
                                        {PrintableText(path, texts.Charset()), SystemWords(errno)});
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
            return failed(N_("cannot open the file list %s: %s"),
                          N_("cannot open the file list from standard input: %s"));
        }
        input = file.get();
    }
    if (input == nullptr) {
        return std::nullopt;
    }
    // A failed read ends the list as its end would; only errno tells the two apart.
    errno = 0;
    const auto fault = ReadFileList(*input, separator, files, text, skipped, texts);
    if (input->bad() || errno != 0) {
        return failed(N_("cannot read the file list %s: %s"),
                      N_("cannot read the file list from standard input: %s"));
    }
    if (fault) {
        // Translators: the list's name, then what is wrong with it ("is not valid UTF-16 in line
        // 3").
        return path == "-"
                   ? FormatText(texts.Text("the file list from standard input %s"), {*fault})
                   : FormatText(texts.Text("the file list %s %s"),
                                {PrintableText(path, texts.Charset()), *fault});
    }
    return std::nullopt;
}

} // namespace fourmend
