# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix thread model):
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-i686.cmake
# No emulator is named: a kernel without 32-bit support cannot run what this build makes.
set(FOURMEND_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-common.cmake)
