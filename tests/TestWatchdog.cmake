# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Linked into a test program, ends it when one of its tests hangs, saying what it waited for
# (support/TestWatchdog.h): every test here ends in seconds, so one still running after 45 fails
# then, well before ctest's own limit.
add_library(fourmend_test_watchdog OBJECT ${CMAKE_CURRENT_LIST_DIR}/support/TestWatchdog.cpp)
target_include_directories(fourmend_test_watchdog PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(fourmend_test_watchdog PUBLIC GTest::gtest PRIVATE fourmend_warnings)
