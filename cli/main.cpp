// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PosixFileServices.h"
#include "Program.h"

int main(int argc, char* argv[]) {
    fourmend::TPosixFileServices fileServices;
    return fourmend::RunProgram(argc, argv, fileServices);
}
