// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewFile.h"

#include <random>
#include <utility>

namespace fourmend {

namespace {

// How many temporary names are tried before the folder is taken to refuse new files.
constexpr int NameAttempts = 100;

} // namespace

std::string RandomNameText() {
    // Lower-case only, so that no two names differ in case alone where case is not told apart.
    static constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Characters - 2);
    std::string text;
    for (int i = 0; i < 6; ++i) {
        text += Characters[pick(generator)];
    }
    return text;
}

TNewFile::TNewFile(TFileServices& services, TFolderHandle folder, std::string name,
                   TRandomText random)
    : Services(services), Folder(folder), Name(std::move(name)),
      Random(random ? std::move(random) : TRandomText(RandomNameText)) {}

TNewFile::~TNewFile() {
    // Reached with the file still there only when another error is on its way, which a failure
    // here cannot replace.
    (void)Discard();
}

TFileStatus TNewFile::Create() {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string temporary = "." + Name + ".fourmend-" + Random();
        const auto created = Services.CreateNewFile(Folder, temporary);
        if (!created) {
            return created.Error();
        }
        if (*created) {
            Temporary = std::move(temporary);
            Handle = **created;
            return std::nullopt;
        }
    }
    // Every name tried was taken: the folder says no to new names.
    return TFileError::FromTable(ecFileAccessDenied);
}

TFileResult<bool> TNewFile::Commit(bool replace) {
    if (auto failed = Services.FlushFile(*Handle)) {
        return *failed;
    }
    const auto renamed = Services.RenameNewFile(Folder, *Handle, Temporary, Name, replace);
    if (!renamed || !*renamed) {
        return renamed;
    }
    // The bytes were flushed before the rename: a close that fails now loses nothing.
    (void)Services.Close(*std::exchange(Handle, std::nullopt));
    return true;
}

TFileStatus TNewFile::Discard() {
    if (!Handle) {
        return std::nullopt;
    }
    const TFileHandle handle = *std::exchange(Handle, std::nullopt);
    TFileStatus removed = Services.RemoveNewFile(Folder, handle, Temporary);
    (void)Services.Close(handle);
    return removed;
}

} // namespace fourmend
