# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable ZIP of the Windows build: both programs and the read-me in one folder, named after
# the version and the architecture (win64 or win32).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(FOURMEND_PACKAGE_ARCHITECTURE win64)
else()
    set(FOURMEND_PACKAGE_ARCHITECTURE win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Fourmend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Fourmend-${PROJECT_VERSION}-${FOURMEND_PACKAGE_ARCHITECTURE})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The programs are packed without their symbol tables, which only a debugger reads.
set(CPACK_STRIP_FILES ON)
# Signed, where a key is given, after stripping (which would break a signature) and before packing.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SignPrograms.cmake)
include(CPack)
