#include "FileList.h"

#include "OutcomeText.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace fourmend {

namespace {

// How many names a list that can be read twice holds at most, counted in a first pass; 0 for a
// list that can be read only once. Knowing it lets the names go into memory in one allocation.
std::size_t CountNames(std::istream& list, char separator) {
    const int errorBefore = errno;
    const std::istream::pos_type start = list.tellg();
    if (start == std::istream::pos_type(-1)) {
        errno = errorBefore; // a pipe cannot tell its position, which is no failure to read it
        return 0;
    }
    std::size_t separators = 0;
    std::vector<char> chunk(64 * 1024);
    while (list.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
           list.gcount() > 0) {
        separators += static_cast<std::size_t>(
            std::count(chunk.begin(), chunk.begin() + list.gcount(), separator));
    }
    list.clear(list.rdstate() & std::ios::badbit);
    list.seekg(start);
    return separators + 1;
}

} // namespace

void ReadFileList(std::istream& list, char separator, std::vector<std::string>& files) {
    files.reserve(files.size() + CountNames(list, separator));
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
