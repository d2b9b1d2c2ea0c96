# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Testing the Windows build: GoogleTest built from Debian's sources with the same compiler, and
# the tests run under Wine in a prefix of their own inside the build folder.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(FOURMEND_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
add_subdirectory(${FOURMEND_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine shows the build machine's root as drive Z:.
set(FOURMEND_WINE_ROOT "Z:")

set(FOURMEND_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# No .NET or HTML engine is asked for, so that making the prefix never waits on an installer,
# and no menu builder, so that what the tests install never shows in the user's own menus.
# Wine stores a Windows name on the Unix side in the locale's character set: in the C locale a
# name outside ASCII cannot be made at all, by any Windows program, so the tests give Wine a
# UTF-8 locale whatever the caller's is, and its English messages. The clock of the tests' zone
# changes twice a year, so that a date that went through local time would show it.
# Wine's server keeps its socket in a folder under TMPDIR: one in the build folder, so that
# nothing is left in /tmp.
set(FOURMEND_WINE_TMPDIR ${CMAKE_BINARY_DIR}/wine-tmp)
file(MAKE_DIRECTORY ${FOURMEND_WINE_TMPDIR})
set(FOURMEND_WINE_ENVIRONMENT WINEPREFIX=${FOURMEND_WINEPREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe= LC_ALL=C.UTF-8 LANGUAGE=
    TZ=Europe/Berlin TMPDIR=${FOURMEND_WINE_TMPDIR})

# Every Wine test uses this one prefix (some 700 MB of Wine's own files), one test at a time: the
# window tests end all of the prefix's Wine processes when they are done.
set(FOURMEND_WINE_LOCK wineprefix)

# Makes the prefix the first time; Wine brings it up to date by itself later.
add_test(NAME wine_prefix COMMAND sh -c
    "test -f \"$WINEPREFIX/system.reg\" || ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine
    ENVIRONMENT "${FOURMEND_WINE_ENVIRONMENT}" RESOURCE_LOCK ${FOURMEND_WINE_LOCK})

# A test program run under Wine (the toolchain names Wine as the emulator), after the prefix is
# made and after the further test fixtures named.
function(fourmend_add_wine_test target)
    target_link_libraries(${target} PRIVATE fourmend_test_watchdog)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "wine;${ARGN}" TIMEOUT 120
        ENVIRONMENT "${FOURMEND_WINE_ENVIRONMENT}" RESOURCE_LOCK ${FOURMEND_WINE_LOCK})
endfunction()
