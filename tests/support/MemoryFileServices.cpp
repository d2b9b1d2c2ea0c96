// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemoryFileServices.h"

#include <algorithm>
#include <stdexcept>

namespace fourmend::testing {

namespace {

// What an unknown handle gets, as from a closed descriptor.
const TFileError BadHandle = TFileError::Unlisted(9);

// The name as the tests write it: a folder walk on Windows joins names with backslashes.
std::string Key(const std::string& path) {
    std::string key = path;
    std::replace(key.begin(), key.end(), '\\', '/');
    // Stops at one character so that "/" itself survives: "clips\" becomes "clips", while "/"
    // stays "/".
    while (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

} // namespace

// Stores the name as given, without Key(), so the tests must write it with forward slashes and no
// slash at the end for lookups to find it. A name already in use gets a new file with a new
// number; handles open on the old one keep that one.
void TMemoryFileServices::AddFile(const std::string& path, std::vector<std::uint8_t> bytes,
                                  std::uint32_t word, TFileTime lastWrite) {
    Names[path] = std::make_shared<TFile>(TFile{
        .Number = ++FilesMade, .Word = word, .Bytes = std::move(bytes), .LastWrite = lastWrite});
}

// Makes this one entry and no parents. A file can be opened by its full name without its folder
// being added, but a folder has to be added to be opened and listed.
void TMemoryFileServices::AddFolder(const std::string& path) {
    Names[path] =
        std::make_shared<TFile>(TFile{.Number = ++FilesMade, .Regular = false, .Folder = true});
}

// The target is kept as text and looked up anew each time, so it may be added later, replaced or
// missing. It is a full name, not one relative to the link's folder.
void TMemoryFileServices::AddSymbolicLink(const std::string& link, const std::string& target) {
    Names[link] = std::make_shared<TFile>(
        TFile{.Number = ++FilesMade, .Regular = false, .LinkTarget = target});
}

std::shared_ptr<TMemoryFileServices::TFile>
TMemoryFileServices::Resolved(const std::string& path) const {
    // A mount covers whatever is entered in Names under the same path.
    if (const auto mounted = Mounts.find(Key(path)); mounted != Mounts.end()) {
        return mounted->second;
    }
    const auto found = Names.find(Key(path));
    if (found == Names.end()) {
        return nullptr;
    }
    // Follows a chain of links to its end. Just the path as a whole is looked up, so a link in the
    // middle of it is not followed: with "link" pointing to "clips", "link/a.avi" does not lead to
    // "clips/a.avi".
    if (!found->second->LinkTarget.empty()) {
        return Resolved(found->second->LinkTarget);
    }
    return found->second;
}

// Both names share one file, as hard links do, so bytes, attribute word, dates and identity are
// the same through either. An unknown target throws std::out_of_range.
void TMemoryFileServices::AddLink(const std::string& link, const std::string& target) {
    Names[link] = Names.at(target);
}

// Takes away the name alone: open handles and other names still share the file. An unknown name is
// ignored.
void TMemoryFileServices::Remove(const std::string& path) {
    Names.erase(path);
}

// Looks the name up exactly as written, without Key(), mounts or links, so a symbolic link gives
// its own empty entry and not its target. A wrong name throws instead of passing for an empty
// file.
const TMemoryFileServices::TFile& TMemoryFileServices::Named(const std::string& path) const {
    const auto found = Names.find(path);
    if (found == Names.end()) {
        throw std::out_of_range("no file named " + path);
    }
    return *found->second;
}

// Refers to the file's own bytes, so later writes show through; copy them to compare before and
// after.
const std::vector<std::uint8_t>& TMemoryFileServices::BytesOf(const std::string& path) const {
    return Named(path).Bytes;
}

std::uint32_t TMemoryFileServices::WordOf(const std::string& path) const {
    return Named(path).Word;
}

TFileTime TMemoryFileServices::LastWriteOf(const std::string& path) const {
    return Named(path).LastWrite;
}

TFileTime TMemoryFileServices::LastAccessOf(const std::string& path) const {
    return Named(path).LastAccess;
}

// ReadOnly is worked out from the word each time and so cannot disagree with it. All files share
// one device, and their number tells them apart. MountRoot is not filled in here, as it depends on
// the path and not on the file.
TFileAttributes TMemoryFileServices::AttributesOf(const TFile& file) const {
    return {.Word = file.Word,
            .ReadOnly = (file.Word & ReadOnlyBit) != 0,
            .RegularFile = file.Regular,
            .Folder = file.Folder,
            .Identity = TFileIdentity{.Device = 1, .Index = file.Number}};
}

// The caller must hold CallLock. The pointer leads into Handles and is good until that handle is
// closed; null stands for a handle that is closed or was never given out.
TMemoryFileServices::TOpened* TMemoryFileServices::Find(TFileHandle handle) {
    const auto found = Handles.find(handle.Value);
    return found == Handles.end() ? nullptr : &found->second;
}

TFileResult<TFileAttributes> TMemoryFileServices::GetAttributes(const std::string& path) {
    const std::lock_guard lock(CallLock);
    const auto found = Resolved(path);
    if (!found) {
        return TFileError::FromTable(ecFileNotFound);
    }
    TFileAttributes attributes = AttributesOf(*found);
    // Asks about the path itself, so a link that leads to a mount point is not reported as a mount
    // root.
    attributes.MountRoot = Mounts.count(Key(path)) > 0;
    return attributes;
}

TFileResult<TFileDate> TMemoryFileServices::GetLastWriteTime(const std::string& path) {
    const std::lock_guard lock(CallLock);
    const auto found = Resolved(path);
    if (!found) {
        return TFileError::FromTable(ecFileNotFound);
    }
    return TFileDate{.LastWrite = found->LastWrite, .Identity = *AttributesOf(*found).Identity};
}

TFileResult<TFileHandle> TMemoryFileServices::Open(const std::string& path, TOpenAccess access) {
    const std::lock_guard lock(CallLock);
    const auto found = Resolved(path);
    if (!found) {
        return TFileError::FromTable(ecFileNotFound);
    }
    const TFile& file = *found;
    // The read-only bit is checked at opening and not again in WriteAt(), so a handle already open
    // for writing goes on working after the bit is set.
    if (access == TOpenAccess::oaReadWrite && (!file.Regular || (file.Word & ReadOnlyBit) != 0)) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    // Files and folders draw from one counter and values are not used again, so a closed handle,
    // or a folder's handle given as a file's, is not found and gets BadHandle.
    const std::int64_t value = ++HandlesMade;
    // The handle shares ownership of the file, which therefore outlives the removal or replacement
    // of its name.
    Handles.emplace(value, TOpened{found, access});
    return TFileHandle{value};
}

TFileResult<TFileInfo> TMemoryFileServices::GetInfo(TFileHandle file) {
    const std::lock_guard lock(CallLock);
    const TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    return TFileInfo{.Attributes = AttributesOf(*opened->File),
                     .Size = opened->File->Bytes.size(),
                     .LastWrite = opened->File->LastWrite,
                     .LastAccess = opened->File->LastAccess};
}

TFileStatus TMemoryFileServices::SetAttributes(TFileHandle file,
                                               const TFileAttributes& attributes) {
    const std::lock_guard lock(CallLock);
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    // Refuses plain read access alone; WriteAt() is stricter and takes nothing but oaReadWrite.
    if (opened->Access == TOpenAccess::oaRead) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    // The word alone is stored: changing just the ReadOnly member of the attributes has no effect.
    opened->File->Word = attributes.Word;
    return std::nullopt;
}

TFileStatus TMemoryFileServices::ClearReadOnly(TFileHandle file,
                                               const TFileAttributes& attributes) {
    const std::lock_guard lock(CallLock);
    TFileAttributes cleared = attributes;
    // Starts from the word the caller passes, not from the file's present one, so other bits that
    // differ are written as well.
    cleared.Word &= ~ReadOnlyBit;
    // SetAttributes() locks CallLock again on the same thread, so it has to stay a recursive
    // mutex.
    return SetAttributes(file, cleared);
}

TFileStatus TMemoryFileServices::ReadAt(TFileHandle file, std::uint64_t offset,
                                        std::span<std::uint8_t> buffer) {
    const std::lock_guard lock(CallLock);
    const TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    const auto& bytes = opened->File->Bytes;
    // Subtracts instead of adding so that a huge offset cannot wrap around. Of 10 bytes, a read of
    // 3 at offset 8 fails, since 2 are left, and nothing is copied; an empty read at offset 10
    // succeeds.
    if (offset > bytes.size() || bytes.size() - offset < buffer.size()) {
        return TFileError::FromTable(ecReadBeyondEndOfFile);
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    // The clock moves one second on with each successful read or write, so a test can tell from
    // the dates which came later. A failed read leaves the date alone.
    opened->File->LastAccess = {.Seconds = ++Clock};
    return std::nullopt;
}

TFileStatus TMemoryFileServices::WriteAt(TFileHandle file, std::uint64_t offset,
                                         std::span<const std::uint8_t> bytes) {
    const std::lock_guard lock(CallLock);
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    if (opened->Access != TOpenAccess::oaReadWrite) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    auto& content = opened->File->Bytes;
    // Writing past the end fills the gap with zeros: 2 bytes at offset 6 of a 4-byte file make it
    // 8 long, with bytes 4 and 5 zero. A write inside the file keeps its length.
    if (content.size() < offset + bytes.size()) {
        content.resize(offset + bytes.size());
    }
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
    opened->File->LastWrite = {.Seconds = ++Clock};
    // A flush vouches for the writes before it only, so each write makes another one necessary.
    opened->File->Flushed = false;
    return std::nullopt;
}

TFileStatus TMemoryFileServices::SetFileTimes(TFileHandle file, const TFileTimes& times) {
    const std::lock_guard lock(CallLock);
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    if (opened->Access == TOpenAccess::oaRead) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    switch (DateKeeping) {
    case TDateKeeping::dkExact:
        opened->File->LastWrite = times.LastWrite;
        break;
    case TDateKeeping::dkIgnored:
        // Reports success and changes neither date; a caller learns of it only by reading the
        // dates back.
        return std::nullopt;
    case TDateKeeping::dkTwoSecondSteps: {
        // Cut down to the even second before, also before 1970.
        const std::int64_t seconds = times.LastWrite.Seconds;
        // The remainder is brought to 0 or 1 because % gives -1 for negative odd numbers: 7
        // becomes 6, and -3 gives (-1 + 2) % 2 = 1 and becomes -4.
        opened->File->LastWrite = {.Seconds = seconds - (seconds % 2 + 2) % 2};
        break;
    }
    }
    // Kept exactly also with two-second steps, which apply to the last write alone.
    opened->File->LastAccess = times.LastAccess;
    return std::nullopt;
}

TFileStatus TMemoryFileServices::Close(TFileHandle file) {
    const std::lock_guard lock(CallLock);
    if (Handles.erase(file.Value) == 0) {
        return BadHandle;
    }
    return std::nullopt;
}

// Lists the folder once, at opening: names added or removed later do not change what ReadFolder()
// gives for this handle. The caller holds CallLock and has already decided whether links are
// followed.
TFileResult<TOpenedFolder> TMemoryFileServices::OpenFolderAt(const std::string& path,
                                                             const std::shared_ptr<TFile>& folder) {
    if (!folder) {
        return TFileError::FromTable(ecFileNotFound);
    }
    if (!folder->Folder) {
        return TFileError::Unlisted(20); // as ENOTDIR
    }
    // Goes by the path used to open the folder, so another name of the same folder may still be
    // readable.
    if (Unreadable.count(Key(path)) > 0) {
        return TFileError::FromTable(ecFileAccessDenied);
    }
    TOpenedFolderState state{.Path = Key(path)};
    // The entries are under the folder's own name, which a link to it is not; of two names of one
    // folder (as a bind mount gives), under the first in byte order.
    std::string listed = state.Path;
    for (const auto& [name, file] : Names) {
        if (file == folder) {
            listed = name;
            break;
        }
    }
    // The slash keeps "clips2" out of the listing of "clips". Names is sorted, so the names with
    // this prefix stand together and the loop can stop at the first without it.
    const std::string prefix = listed + "/";
    for (auto at = Names.lower_bound(prefix);
         at != Names.end() && at->first.compare(0, prefix.size(), prefix) == 0; ++at) {
        const std::string name = at->first.substr(prefix.size());
        // Leaves out what lies deeper: below "clips/", "old/a.avi" belongs to the folder "old".
        if (name.find('/') != std::string::npos) {
            continue;
        }
        const TFile& file = *at->second;
        using enum TFolderEntryKind;
        // The link target is asked about first, as a link is neither regular nor a folder and
        // would otherwise come out as fkOther. Links are listed as links, not as what they lead
        // to.
        const TFolderEntryKind kind = !file.LinkTarget.empty() ? fkLink
                                      : file.Folder            ? fkFolder
                                      : file.Regular           ? fkRegularFile
                                                               : fkOther;
        if (KindUnknown.count(at->first) > 0) {
            state.Entries.push_back({.Name = name,
                                     .Kind = fkUnreadable,
                                     .Error = TFileError::FromTable(ecFileAccessDenied)});
            continue;
        }
        state.Entries.push_back(
            {.Name = name, .Kind = kind, .Identity = *AttributesOf(file).Identity});
    }
    // Entries come out in reverse byte order, so a caller that needs them sorted has to sort them
    // itself.
    std::reverse(state.Entries.begin(), state.Entries.end());
    const std::int64_t value = ++HandlesMade;
    Folders.emplace(value, std::move(state));
    return TOpenedFolder{.Handle = {value}, .Identity = *AttributesOf(*folder).Identity};
}

TFileResult<TOpenedFolder> TMemoryFileServices::OpenFolder(const std::string& path) {
    const std::lock_guard lock(CallLock);
    // Follows links and mounts through Resolved(), unlike OpenChildFolder().
    return OpenFolderAt(path, Resolved(path));
}

TFileResult<TChildFolder> TMemoryFileServices::OpenChildFolder(TFolderHandle parent,
                                                               const std::string& name) {
    const std::lock_guard lock(CallLock);
    const auto opened = Folders.find(parent.Value);
    if (opened == Folders.end()) {
        return BadHandle;
    }
    const std::string path = opened->second.Path + "/" + name;
    // Lets a test change the files between the listing of a child and its opening. The lookup has
    // to come after it to see that change.
    if (BeforeOpenChild) {
        BeforeOpenChild(path);
    }
    const auto found = Names.find(path);
    // A link is never followed here; it, or a file, is no folder.
    if (found != Names.end() && !found->second->Folder) {
        // An empty result is a success that says "no folder"; a name that is gone gets
        // ecFileNotFound from OpenFolderAt() instead.
        return TChildFolder();
    }
    auto child = OpenFolderAt(path, found == Names.end() ? nullptr : found->second);
    if (!child) {
        return child.Error();
    }
    return TChildFolder(*child);
}

TFileStatus TMemoryFileServices::ReadFolder(TFolderHandle folder, const TEntryNameFilter& wanted,
                                            TFolderBatch& batch) {
    const std::lock_guard lock(CallLock);
    const auto opened = Folders.find(folder.Value);
    if (opened == Folders.end()) {
        return BadHandle;
    }
    ++FolderReads;
    TOpenedFolderState& state = opened->second;
    batch.Entries.clear();
    // BatchSize limits the entries looked at, not those handed over. With a size of 2 and two
    // unwanted files first, the batch is empty and End is still false, so callers must go on until
    // End.
    for (std::size_t read = 0; read < BatchSize && state.Next < state.Entries.size(); ++read) {
        const TFolderEntry& entry = state.Entries[state.Next++];
        // Folders and unreadable entries pass whatever their name, so that the caller can descend
        // into the first and report the second. Links have to match the filter like files.
        if (entry.Kind == TFolderEntryKind::fkFolder ||
            entry.Kind == TFolderEntryKind::fkUnreadable || wanted(entry.Name)) {
            batch.Entries.push_back(entry);
        }
    }
    // True along with the last entries, and at once for an empty folder, so no further empty read
    // is needed.
    batch.End = state.Next == state.Entries.size();
    return std::nullopt;
}

TFileStatus TMemoryFileServices::CloseFolder(TFolderHandle folder) {
    const std::lock_guard lock(CallLock);
    if (Folders.erase(folder.Value) == 0) {
        return BadHandle;
    }
    return std::nullopt;
}

int TMemoryFileServices::CompareNames(std::string_view a, std::string_view b) const {
    const auto fold = [this](char c) {
        // Folds ASCII letters alone; bytes of other letters are compared as they are.
        return NamesIgnoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Compared unsigned, so that bytes from 0x80 on sort after ASCII also where char is
        // signed. "Clip" and "clip" are equal when case is ignored; otherwise 'C' (0x43) comes
        // before 'c' (0x63).
        const auto x = static_cast<unsigned char>(fold(a[i]));
        const auto y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With one name the start of the other, the shorter comes first: "clip" before "clip2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Includes folders and links, in the order of the map.
std::vector<std::string> TMemoryFileServices::AllNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : Names) {
        names.push_back(name);
    }
    return names;
}

std::string TMemoryFileServices::InFolder(TFolderHandle folder, const std::string& name) const {
    const auto opened = Folders.find(folder.Value);
    if (opened == Folders.end()) {
        // The callers take an empty path as the sign of an unknown folder handle.
        return {};
    }
    const std::string& path = opened->second.Path;
    // The current folder's files are entered without "./", so "a.avi" in "." is "a.avi", and in
    // "clips" it is "clips/a.avi".
    return path == "." ? name : path + "/" + name;
}

TFileResult<std::optional<TFileHandle>>
TMemoryFileServices::CreateNewFile(TFolderHandle folder, const std::string& name) {
    const std::lock_guard lock(CallLock);
    const std::string path = InFolder(folder, name);
    if (path.empty()) {
        return BadHandle;
    }
    if (name.empty() || name.find('/') != std::string::npos) {
        return TFileError::FromTable(ecInvalidFilename);
    }
    if (Names.count(path) > 0) {
        // A taken name is no error but an empty answer, so the caller can try another. A link
        // counts as taken even if its target is missing.
        return std::optional<TFileHandle>();
    }
    AddFile(path, {});
    const std::int64_t value = ++HandlesMade;
    Handles.emplace(value, TOpened{Names.at(path), TOpenAccess::oaReadWrite});
    return std::optional(TFileHandle{value});
}

TFileStatus TMemoryFileServices::FlushFile(TFileHandle file) {
    const std::lock_guard lock(CallLock);
    TOpened* opened = Find(file);
    if (!opened) {
        return BadHandle;
    }
    // Stays set until the next write to the file, through whichever handle that comes.
    opened->File->Flushed = true;
    ++Flushes;
    return std::nullopt;
}

TFileResult<bool> TMemoryFileServices::RenameNewFile(TFolderHandle folder, TFileHandle file,
                                                     const std::string& from, const std::string& to,
                                                     bool replace) {
    const std::lock_guard lock(CallLock);
    const TOpened* opened = Find(file);
    const std::string fromPath = InFolder(folder, from);
    const std::string toPath = InFolder(folder, to);
    if (!opened || fromPath.empty()) {
        return BadHandle;
    }
    const auto found = Names.find(fromPath);
    // The name must still lead to the file the handle has open; if another file has taken it
    // since, that one is not renamed.
    if (found == Names.end() || found->second != opened->File) {
        return TFileError::FromTable(ecFileNotFound);
    }
    if (!replace && Names.count(toPath) > 0) {
        return false;
    }
    // With `replace`, the name moves over to the new file; the old one lives on through its other
    // names and open handles.
    Names[toPath] = opened->File;
    Names.erase(fromPath);
    return true;
}

TFileStatus TMemoryFileServices::RemoveNewFile(TFolderHandle folder, TFileHandle file,
                                               const std::string& name) {
    const std::lock_guard lock(CallLock);
    const TOpened* opened = Find(file);
    const std::string path = InFolder(folder, name);
    if (!opened || path.empty()) {
        return BadHandle;
    }
    const auto found = Names.find(path);
    // A name that is gone or now belongs to another file is left alone, and the call still
    // succeeds. The handle stays open and has to be closed separately.
    if (found != Names.end() && found->second == opened->File) {
        Names.erase(found);
    }
    return std::nullopt;
}

TFileStatus TMemoryFileServices::CopyRange(TFileHandle source, std::uint64_t from,
                                           TFileHandle target, std::uint64_t to,
                                           std::uint64_t length) {
    const std::lock_guard lock(CallLock);
    const TOpened* in = Find(source);
    if (!in) {
        return BadHandle;
    }
    const auto& bytes = in->File->Bytes;
    // The same test as in ReadAt(), made before anything is written, so a range that runs past the
    // end leaves the target untouched.
    if (from > bytes.size() || bytes.size() - from < length) {
        return TFileError::FromTable(ecReadBeyondEndOfFile);
    }
    // Copied first, as the source and the target may be one file.
    const std::vector<std::uint8_t> copied(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                           bytes.begin() +
                                               static_cast<std::ptrdiff_t>(from + length));
    // WriteAt() checks the target's handle and access, lengthens the file where needed and marks
    // it as not flushed. The source's access date does not change, as it would with ReadAt().
    return WriteAt(target, to, copied);
}

} // namespace fourmend::testing
