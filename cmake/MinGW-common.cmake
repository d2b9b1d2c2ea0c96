# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# What both MinGW-w64 toolchain files share; FOURMEND_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${FOURMEND_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FOURMEND_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FOURMEND_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the MinGW tree only, never from the build machine's
# own /usr; programs (code generators and the like) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${FOURMEND_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
