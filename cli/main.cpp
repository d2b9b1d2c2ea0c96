#include "CommandLine.h"
#include "PosixFileServices.h"

#include <iostream>

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    fourmend::TPosixFileServices fileServices;
    return fourmend::RunCommandLine(argc, argv, std::cout, std::cerr, fileServices);
}
