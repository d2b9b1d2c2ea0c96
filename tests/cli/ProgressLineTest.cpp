// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgressLine.h"
#include "Latin1Charset.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace fourmend {
namespace {

using namespace std::chrono_literals;

// A progress line on an 80-column terminal, with a clock the test moves.
class ProgressLineTest : public ::testing::Test {
protected:
    std::string Drawn() {
        std::string text = Terminal.str();
        Terminal.str("");
        return text;
    }

    std::chrono::steady_clock::time_point Now{};
    std::ostringstream Terminal;
    std::ostringstream Output;
    TProgressLine Line{Terminal, 80, Output, [this] { return Now; }};
};

TEST_F(ProgressLineTest, AppearsAfterASecondChangesAtMostTenTimesASecondAndIsWiped) {
    Line.Show(0, 3, "/recordings/a.avi");
    Now += 999ms;
    Line.Show(0, 3, "/recordings/a.avi");
    EXPECT_EQ(Drawn(), "");

    Now += 1ms;
    Line.Show(0, 3, "/recordings/a.avi");
    EXPECT_EQ(Drawn(), "\r0/3 /recordings/a.avi");
    Now += 99ms;
    Line.Show(1, 3, "/recordings/b.avi");
    EXPECT_EQ(Drawn(), "");
    Now += 1ms;
    Line.Show(2, 3, "/r/c.avi");
    EXPECT_EQ(Drawn(), "\r2/3 /r/c.avi" + std::string(9, ' '));

    Line.Wipe();
    EXPECT_EQ(Drawn(), "\r" + std::string(12, ' ') + "\r");
    Line.Wipe();
    EXPECT_EQ(Drawn(), "");

    // Once wiped for other output, the line comes back no sooner than a redraw would.
    Now += 1ms;
    Line.Show(3, 4, "d.avi");
    EXPECT_EQ(Drawn(), "");
    Now += 99ms;
    Line.Show(3, 4, "d.avi");
    EXPECT_EQ(Drawn(), "\r3/4 d.avi");
}

// The folder walk's line comes under the same rules, and the run's first line covers it.
TEST_F(ProgressLineTest, TheWalksLineGivesWayToTheRunsLine) {
    Line.ShowText("Looking in folders... 5 files found");
    EXPECT_EQ(Drawn(), "");
    Now += 1s;
    Line.ShowText("Looking in folders... 7 files found");
    EXPECT_EQ(Drawn(), "\rLooking in folders... 7 files found");
    Now += 50ms;
    Line.Show(0, 7, "a.avi");
    EXPECT_EQ(Drawn(), "");
    Now += 50ms;
    Line.Show(0, 7, "a.avi");
    EXPECT_EQ(Drawn(), "\r0/7 a.avi" + std::string(26, ' '));
}

// A run that prints a line per file (-v, --list) wipes the line before each; over a second of
// a thousand files it is still drawn and wiped only ten times.
TEST_F(ProgressLineTest, ALinePerFileDoesNotRedrawItPerFile) {
    Now += 5s;
    for (std::size_t file = 0; file < 1000; ++file) {
        Line.Show(file, 1000, "a.avi");
        Line.Wipe();
        Now += 1ms;
    }
    const std::string drawn = Drawn();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '/'), 10);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\r'), 10 * 3);
}

TEST_F(ProgressLineTest, KeepsTheEndOfALongNameWithinTheWidthAndEscapesControlCharacters) {
    Now += 2s;
    const std::string folder = "/recordings/" + std::string(80, 'x') + "/";
    Line.Show(5, 100000, folder + "caf\xc3\xa9\x1b[2J.avi");
    const std::string drawn = Drawn();
    EXPECT_EQ(drawn.size(), 1u + 79u);
    EXPECT_EQ(drawn.substr(0, 17), "\r5/100000 ...xxxx");
    EXPECT_EQ(drawn.substr(drawn.size() - 17), "/caf\xc3\xa9\\x1B[2J.avi");

    // A cut never splits a character: the line starts again at the next whole one.
    Now += 1s;
    std::string accents;
    for (int i = 0; i < 50; ++i) {
        accents += "\xc3\xa9";
    }
    Line.Show(6, 100000, accents);
    EXPECT_EQ(Drawn(), "\r6/100000 ..." + accents.substr(34) + " ");
}

// In a set of one byte a character a cut may fall on any byte, and a name is escaped for the set:
// "\xAB" is a character there, not the middle of one.
TEST(ProgressLine, CutsAndEscapesATerminalsSetOfOneByteACharacter) {
    std::ostringstream terminal;
    std::ostringstream output;
    auto now = std::chrono::steady_clock::time_point{};
    TProgressLine line(
        terminal, 20, output, [&now] { return now; }, testing::Latin1Charset());
    now += 5s;
    line.Show(1, 2, "/r/" + std::string(30, '\xab') + "\x9b");
    EXPECT_EQ(terminal.str(), "\r1/2 ..." + std::string(8, '\xab') + "\\x9B");
}

TEST(ProgressLine, DoesNothingWithoutATerminalAndWipesItselfWhenItGoes) {
    std::ostringstream terminal;
    std::ostringstream output;
    auto now = std::chrono::steady_clock::time_point{};
    {
        TProgressLine none(terminal, std::nullopt, output, [&now] { return now; });
        now += 5s;
        none.Show(1, 2, "a.avi");
    }
    EXPECT_EQ(terminal.str(), "");
    {
        TProgressLine line(terminal, 20, output, [&now] { return now; });
        now += 5s;
        line.Show(1, 2, "a.avi");
    }
    EXPECT_EQ(terminal.str(), "\r1/2 a.avi\r         \r");
}

} // namespace
} // namespace fourmend
