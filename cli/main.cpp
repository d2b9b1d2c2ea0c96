#include "PosixFileServices.h"
#include "Program.h"

int main(int argc, char* argv[]) {
    fourmend::TPosixFileServices fileServices;
    return fourmend::RunProgram(argc, argv, fileServices);
}
