# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model):
#   cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-x86_64.cmake
set(FOURMEND_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-common.cmake)

# This machine runs 64-bit Windows programs through Wine, so the tests of this build can run. Its
# 64-bit loader is named, because the `wine` command picks the 32-bit one where that is installed
# too, and a kernel without 32-bit support cannot start it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
