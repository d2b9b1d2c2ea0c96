// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DateRounding.h"
#include "FileError.h"
#include "HandlerCode.h"
#include "HeaderVerdict.h"
#include "MediaFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace fourmend {

// What a run did with one file.
enum class TFileOutcomeKind {
    foRewritten,       // CodeFound was replaced by CodeWritten
    foAlreadyRight,    // CodeFound is already the target code
    foNotValid,        // CodeFound is neither code
    foNoCode,          // Header says why the file holds no code to read
    foNotOpened,       // Error says why the file could not be opened or its attributes read
    foNotRegularFile,  // a directory, device, pipe or socket: never opened
    foChanged,         // the name reached another file, or something other than a regular file,
                       // when opened than when looked at: left alone
    foReadOnlySkipped, // read-only and left alone; Error is set when the attribute would not clear
    foDuplicate,       // the same file as SameFileAs, met earlier in the selection: left alone
    foStopped,         // Error stopped the run while this file was worked on; CodeWritten is set
                       // when the new code had been written before
};

// The names are views of the selection's own, which the run does not copy: an outcome holds only
// for as long as the selection it was made from stays as it is.
struct TFileOutcome {
    std::size_t Index = 0;
    std::string_view Path;
    TFileOutcomeKind Kind = TFileOutcomeKind::foNotOpened;
    // What the header says, once the file's size or its header was read.
    std::optional<THeaderVerdict> Header;
    std::optional<THandlerCode> CodeFound;
    std::optional<THandlerCode> CodeWritten;
    // Where the header put CodeFound; it is written back there.
    std::optional<std::uint64_t> CodeOffset;
    std::optional<std::uint64_t> Size;
    // The video's and audio's format, from the header where CodeFound was read, when it says it.
    std::optional<TMediaFormat> Format;
    std::optional<TFileError> Error;
    // Why a rewritten file could not get its noted date back.
    std::optional<TFileError> DateError;
    // The steps a rewritten file's date was kept in, when the file system kept it rounded.
    std::optional<TDateStep> DateRounding;
    // Why a file whose read-only attribute was taken off could not be made read-only again.
    std::optional<TFileError> AttributeError;
    // The name under which a repeated file was dealt with.
    std::optional<std::string_view> SameFileAs;
    // The file was met before only under names that could not open it, each counted among the
    // files not opened; it is counted once, under this outcome, instead.
    bool RetriesEarlierName = false;
    // With foNotRegularFile: the name is a folder's.
    bool Folder = false;
};

using TFileOutcomeCallback = std::function<void(const TFileOutcome&)>;

} // namespace fourmend
