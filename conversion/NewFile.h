// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileServices.h"

#include <functional>
#include <optional>
#include <string>

namespace fourmend {

// A file being made in an open folder under a temporary name next to its own, ".NAME.fourmend-"
// and six random letters and digits, and put in place under its name only once it is whole:
// Commit flushes it and gives it its name. Whatever ends its scope before that removes it, so
// that a failure or an interruption leaves nothing behind. The folder must stay open for as long
// as it lives.
class TNewFile {
public:
    // Where the six random characters come from; a test's way to make names collide.
    using TRandomText = std::function<std::string()>;

    TNewFile(TFileServices& services, TFolderHandle folder, std::string name,
             TRandomText random = {});
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    ~TNewFile();

    // Makes the file under a temporary name that no file has yet.
    TFileStatus Create();
    TFileHandle Get() const { return *Handle; }
    const std::string& TemporaryName() const { return Temporary; }

    // Flushes the file and gives it its name, replacing a file of that name with `replace`;
    // false, and the file removed, when the name is taken and no replacing was asked for. The
    // handle is closed once the file has its name.
    TFileResult<bool> Commit(bool replace);
    // Removes the file and closes it now; later calls and the destructor do nothing.
    TFileStatus Discard();

private:
    TFileServices& Services;
    TFolderHandle Folder;
    std::string Name;
    TRandomText Random;
    std::string Temporary;
    std::optional<TFileHandle> Handle;
};

// Six random characters of the letters and digits, which every file system takes in a name.
std::string RandomNameText();

} // namespace fourmend
