// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListNames.h"

#include "FileList.h"

#include <cstring>

namespace fourmend {

// Splits a list that arrives in pieces into names. Take completes each name that a separator ends
// and keeps the cut-off rest in Started for the next piece; Finish, called once after the last
// piece, completes what is left. Both go through Complete, which checks a name and appends it.
// Count moves on only after a name passes, so a fault carries the number of the name that caused
// it.
TListNames::TListNames(char separator, std::vector<std::string>& files,
                       std::vector<std::size_t>* lines, const TTextCatalogue& texts)
    : Separator(separator), Files(files), Lines(lines), Texts(texts) {}

std::string TListNames::TooLong() const {
    // Translators: follows "the file list NAME"; then the line's (or name's) number, then the
    // longest name a list may hold, in bytes.
    return FormatText(Separator == '\n'
                          ? Texts.Text("holds a name longer than any path in line %s (more than "
                                       "%s bytes)")
                          : Texts.Text("holds a name longer than any path in name %s (more than "
                                       "%s bytes)"),
                      {std::to_string(Count), std::to_string(LongestListedName)});
}

std::optional<std::string> TListNames::Complete(const char* begin, const char* end) {
    if (Separator == '\n') {
        if (end > begin && end[-1] == '\r') {
            --end;
        }
        // Runs only for lists of lines, where a NUL shows that the names were meant to end with
        // it.
        if (std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)) != nullptr) {
            return FormatText(Texts.Text("holds a NUL byte in line %s: a list of names that end "
                                         "with NUL needs -0 (--null)"),
                              {std::to_string(Count)});
        }
    }
    if (static_cast<std::size_t>(end - begin) > LongestListedName) {
        return TooLong();
    }
    // Empty names are not stored but still counted below, so numbers match the list's lines. Lines
    // grows together with Files, one entry a name.
    if (end > begin) {
        Files.emplace_back(begin, end);
        if (Lines != nullptr) {
            Lines->push_back(Count);
        }
    }
    ++Count;
    return std::nullopt;
}

// The first byte from `begin` on that is not `separator`. A list can be gigabytes of separators
// and nothing else, so runs of them are skipped a block at a time.
const char* SkipSeparators(const char* begin, const char* const end, char separator) {
    constexpr std::size_t Block = 256;
    static const std::string Newlines(Block, '\n');
    static const std::string Nuls(Block, '\0');
    const char* const run = (separator == '\n' ? Newlines : Nuls).data();
    // The test of one byte spares the block comparison where no run starts. Of 600 separators, two
    // blocks take 512 and the loop below the other 88.
    while (static_cast<std::size_t>(end - begin) >= Block && *begin == separator &&
           std::memcmp(begin, run, Block) == 0) {
        begin += Block;
    }
    while (begin != end && *begin == separator) {
        ++begin;
    }
    return begin;
}

std::optional<std::string> TListNames::Take(const char* begin, const char* const end) {
    // Only when no name is pending are leading separators empty names; otherwise the first one
    // ends the name in Started.
    if (Started.empty()) {
        const char* const first = SkipSeparators(begin, end, Separator);
        Count += static_cast<std::size_t>(first - begin);
        begin = first;
    }
    for (const char* stop;
         (stop = static_cast<const char*>(
              std::memchr(begin, Separator, static_cast<std::size_t>(end - begin)))) != nullptr;
         begin = stop + 1) {
        std::optional<std::string> fault;
        if (Started.empty()) {
            fault = Complete(begin, stop);
        } else {
            Started.append(begin, stop);
            fault = Complete(Started.data(), Started.data() + Started.size());
            Started.clear();
        }
        if (fault) {
            return fault;
        }
        const char* const next = SkipSeparators(stop + 1, end, Separator);
        Count += static_cast<std::size_t>(next - (stop + 1));
        stop = next - 1;
    }
    // Checked before appending, so Started cannot grow past the limit however many pieces lack a
    // separator.
    if (Started.size() + static_cast<std::size_t>(end - begin) > LongestListedName) {
        return TooLong();
    }
    Started.append(begin, end);
    return std::nullopt;
}

std::optional<std::string> TListNames::Finish() {
    const std::string last = std::move(Started);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    Started.clear();
    return Complete(last.data(), last.data() + last.size());
}

} // namespace fourmend
