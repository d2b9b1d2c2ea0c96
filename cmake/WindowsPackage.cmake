# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages of the Windows build, named after the version and the architecture (win64 or
# win32): the portable ZIP, both programs and the read-me in one folder, and the setup, made by
# CPack's NSIS generator from the project's own script (cmake/nsis/NSIS.template.in), which
# installs for one user without administrator rights.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(FOURMEND_PACKAGE_ARCHITECTURE win64)
    # The 64-bit setup is a 64-bit program itself, installing below the 64-bit Program Files.
    set(CPACK_FOURMEND_NSIS_TARGET amd64-unicode)
    set(CPACK_FOURMEND_PROGRAM_FILES "$PROGRAMFILES64")
else()
    set(FOURMEND_PACKAGE_ARCHITECTURE win32)
    set(CPACK_FOURMEND_NSIS_TARGET x86-unicode)
    set(CPACK_FOURMEND_PROGRAM_FILES "$PROGRAMFILES")
endif()
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME Fourmend)
set(CPACK_PACKAGE_VENDOR "The Fourmend authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Fourmend-${PROJECT_VERSION}-${FOURMEND_PACKAGE_ARCHITECTURE})
# The programs are packed without their symbol tables, which only a debugger reads.
set(CPACK_STRIP_FILES ON)
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_FOURMEND_ICON ${PROJECT_SOURCE_DIR}/resources/windows/fourmend.ico)
# The picture beside the welcome and finish pages, and the licence the setup shows, with Windows
# line ends (resources/windows makes that copy).
set(CPACK_FOURMEND_SIDE_PICTURE ${PROJECT_SOURCE_DIR}/resources/windows/setup-side.bmp)
set(CPACK_FOURMEND_LICENSE ${PROJECT_BINARY_DIR}/resources/windows/COPYING.txt)
# The setup's own texts in every language the catalogues of po/ and NSIS's pages share, made when
# the programs are built (the catalogues of languages without NSIS pages are left out there).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB fourmend_setup_catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(CPACK_FOURMEND_SETUP_LANGUAGE_STRINGS ${PROJECT_BINARY_DIR}/cmake/nsis/SetupLanguageStrings.nsh)
add_custom_command(OUTPUT ${CPACK_FOURMEND_SETUP_LANGUAGE_STRINGS}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/nsis/setup-language-strings.py
    ${PROJECT_SOURCE_DIR}/cmake/nsis/SetupTexts.pot ${CPACK_FOURMEND_SETUP_LANGUAGE_STRINGS}
    ${fourmend_setup_catalogues}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/nsis/setup-language-strings.py
    ${PROJECT_SOURCE_DIR}/cmake/nsis/SetupTexts.pot ${fourmend_setup_catalogues}
    VERBATIM)
add_custom_target(setup_language_strings ALL DEPENDS ${CPACK_FOURMEND_SETUP_LANGUAGE_STRINGS})
# The ZIP's top folder, and the setup's name: Fourmend-<version>-win64-setup.exe.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagePerGenerator.cmake)
# Signed, where a key is given, after stripping (which would break a signature) and before packing.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SignPrograms.cmake)
include(CPack)
