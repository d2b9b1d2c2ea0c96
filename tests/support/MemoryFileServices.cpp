// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemoryFileServices.h"

#include <algorithm>
#include <stdexcept>

namespace fourmend::testing {

namespace {

// What an unknown handle gets, as from a closed descriptor.
const TFileError BadHandle = TFileError::Unlisted(9);

} // namespace

void TMemoryFileServices::AddFile(const std::string& path, std::vector<std::uint8_t> bytes,
                                  std::uint32_t word, TFileTime lastWrite) {
    Names[path] = std::make_shared<TFile>(TFile{
        .Number = ++FilesMade, .Word = word, .Bytes = std::move(bytes), .LastWrite = lastWrite});
}

void TMemoryFileServices::AddFolder(const std::string& path) {
    Names[path] = std::make_shared<TFile>(TFile{.Number = ++FilesMade, .Regular = false});
}

void TMemoryFileServices::AddLink(const std::string& link, const std::string& target) {
    Names[link] = Names.at(target);
}

void TMemoryFileServices::Remove(const std::string& path) {
    Names.erase(path);
}

const TMemoryFileServices::TFile& TMemoryFileServices::Named(const std::string& path) const {
    const auto found = Names.find(path);
    if (found == Names.end()) {
        throw std::out_of_range("no file named " + path);
    }
    return *found->second;
}

const std::vector<std::uint8_t>& TMemoryFileServices::BytesOf(const std::string& path) const {
    return Named(path).Bytes;
}

std::uint32_t TMemoryFileServices::WordOf(const std::string& path) const {
    return Named(path).Word;
}

TFileTime TMemoryFileServices::LastWriteOf(const std::string& path) const {
    return Named(path).LastWrite;
}

TFileAttributes TMemoryFileServices::AttributesOf(const TFile& file) const {
    return {.Word = file.Word,
            .ReadOnly = (file.Word & ReadOnlyBit) != 0,
            .RegularFile = file.Regular,
            .Identity = TFileIdentity{.Device = 1, .Index = file.Number}};
}

TMemoryFileServices::TOpened* TMemoryFileServices::Find(TFileHandle handle) {
    const auto found = Handles.find(handle.Value);
    return found == Handles.end() ? nullptr : &found->second;
}

TFileResult<TFileAttributes> TMemoryFileServices::GetAttributes(const std::string& path) {
    const auto found = Names.find(path);
    if (found == Names.end()) {
        return TFileError::FromTable(ecFileNotFound);
    }
    return AttributesOf(*found->second);
}

TFileResult<TFileDate> TMemoryFileServices::GetLastWriteTime(const std::string& path) {
    const auto found = Names.find(path);
    if (found == Names.end()) {
        return TFileError::FromTable(ecFileNotFound);
    }
    return TFileDate{.LastWrite = found->second->LastWrite,
                     .Identity = *AttributesOf(*found->second).Identity};
}

TFileResult<TFileHandle> TMemoryFileServices::Open(const std::string& path, TOpenAccess access) {
    const auto found = Names.find(path);
    if (found == Names.end()) {
        return TFileError::FromTable(ecFileNotFound);
    }
    const TFile& file = *found->second;
    if (access == TOpenAccess::oaReadWrite && (!file.Regular || (file.Word & ReadOnlyBit) != 0)) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    const std::int64_t value = ++HandlesMade;
    Handles.emplace(value, TOpened{found->second, access});
    return TFileHandle{value};
}

TFileResult<TFileInfo> TMemoryFileServices::GetInfo(TFileHandle file) {
    const TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    return TFileInfo{.Attributes = AttributesOf(*opened->File),
                     .Size = opened->File->Bytes.size(),
                     .LastWrite = opened->File->LastWrite};
}

TFileStatus TMemoryFileServices::SetAttributes(TFileHandle file,
                                               const TFileAttributes& attributes) {
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    if (opened->Access == TOpenAccess::oaRead) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    opened->File->Word = attributes.Word;
    return std::nullopt;
}

TFileStatus TMemoryFileServices::ClearReadOnly(TFileHandle file,
                                               const TFileAttributes& attributes) {
    TFileAttributes cleared = attributes;
    cleared.Word &= ~ReadOnlyBit;
    return SetAttributes(file, cleared);
}

TFileStatus TMemoryFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                        std::span<std::uint8_t> buffer) {
    const TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    const auto& bytes = opened->File->Bytes;
    if (offset > bytes.size() || bytes.size() - offset < buffer.size()) {
        return TFileError::FromTable(ecReadBeyondEndOfFile);
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    return std::nullopt;
}

TFileStatus TMemoryFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    if (opened->Access != TOpenAccess::oaReadWrite) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    auto& content = opened->File->Bytes;
    if (content.size() < offset + bytes.size()) {
        content.resize(offset + bytes.size());
    }
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
    opened->File->LastWrite = {.Seconds = ++Clock};
    return std::nullopt;
}

TFileStatus TMemoryFileServices::SetLastWriteTime(TFileHandle file, const TFileTime& time) {
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    if (opened->Access == TOpenAccess::oaRead) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    opened->File->LastWrite = time;
    return std::nullopt;
}

TFileStatus TMemoryFileServices::Close(TFileHandle file) {
    if (Handles.erase(file.Value) == 0) {
        return BadHandle;
    }
    return std::nullopt;
}

} // namespace fourmend::testing
