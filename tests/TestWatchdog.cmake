# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Linked into a test program, ends it when one of its tests hangs, saying what it waited for
# (support/TestWatchdog.h): every test here ends in seconds, so one still running after 45 fails
# then, well before ctest's own limit.
add_library(fourmend_test_watchdog OBJECT ${CMAKE_CURRENT_LIST_DIR}/support/TestWatchdog.cpp)
target_include_directories(fourmend_test_watchdog PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(fourmend_test_watchdog PUBLIC GTest::gtest PRIVATE fourmend_warnings)
# Under AddressSanitizer and UndefinedBehaviorSanitizer every program runs some times slower, a
# test that starts the command line a hundred times too: there both limits are twice as long.
if(FOURMEND_SANITIZE)
    set(FOURMEND_TEST_TIME_SCALE 2)
else()
    set(FOURMEND_TEST_TIME_SCALE 1)
endif()
target_compile_definitions(fourmend_test_watchdog PRIVATE
    FOURMEND_TEST_TIME_SCALE=${FOURMEND_TEST_TIME_SCALE})
# ctest's own limit on each test, past the watchdog's.
math(EXPR FOURMEND_TEST_TIMEOUT "60 * ${FOURMEND_TEST_TIME_SCALE}")
