#include "FileList.h"

#include "OutcomeText.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace fourmend {

void ReadFileList(std::istream& list, char separator, std::vector<std::string>& files) {
    for (std::string name; std::getline(list, name, separator);) {
        if (!name.empty()) {
            files.push_back(name);
        }
    }
}

std::optional<std::string> ReadFileList(const std::string& path, char separator,
                                        std::istream* standardInput,
                                        std::vector<std::string>& files) {
    const auto failed = [&path](const char* what) {
        const std::string list = path == "-" ? "from standard input" : PrintablePath(path);
        return std::string("cannot ") + what + " the file list " + list + ": " +
               std::generic_category().message(errno);
    };
    std::ifstream file;
    std::istream* list = standardInput;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            return failed("open");
        }
        list = &file;
    }
    if (list == nullptr) {
        return std::nullopt;
    }
    // A failed read ends the list as its end would; only errno tells the two apart.
    errno = 0;
    ReadFileList(*list, separator, files);
    if (list->bad() || errno != 0) {
        return failed("read");
    }
    return std::nullopt;
}

} // namespace fourmend
