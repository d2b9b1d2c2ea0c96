#include "CommandLine.h"
#include "PosixFileServices.h"
#include "Terminal.h"

#include <iostream>

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    fourmend::TPosixFileServices fileServices;
    const fourmend::TConsole console{&std::cin, fourmend::StandardErrorColumns()};
    return fourmend::RunCommandLine(argc, argv, std::cout, std::cerr, fileServices, console);
}
