// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DroppedFiles.h"
#include "ModalAnswerer.h"
#include "PosixFileServices.h"
#include "SlowedFileServices.h"
#include "TempDir.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;
using namespace std::chrono_literals;

// Notes every progress dialog that is shown, wherever it comes from.
class TShownProgress : public QObject {
public:
    TShownProgress() { qApp->installEventFilter(this); }

    int Shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) {
            ++Shown;
        }
        return false;
    }
};

// What the test saw of the window while a run went on, sampled by a timer of the window's own
// thread, which fires only while the window's events are handled.
struct TSeenDuringRun {
    int TimerTicks = 0;
    std::vector<int> Values;
    QString Label;
    bool WindowEnabled = false;
};

QProgressDialog* ShownProgressDialog(QWidget& form) {
    auto* dialog = form.findChild<QProgressDialog*>();
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

class LongRunTest : public ::testing::Test {
protected:
    LongRunTest() : Slowed(Real), Form1(Slowed, English) {
        for (int i = 0; i < FileCount; ++i) {
            Paths.push_back(Dir.File("part " + std::to_string(i + 1) + ".avi"));
            WriteFile(Paths.back(), AviBytes("div3"));
        }
        Form1.show();
        // One file after another, so that the write held is the k-th file's.
        Form1.SetJobs(1);
        Form1.ConfirmSelection(Paths);
    }

    // Clicks `Button2` with `act` called every 10 ms while the click has not returned, and
    // returns the report box.
    TShownBox RunWhile(const std::function<void(QProgressDialog*)>& act) {
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // The run's dialog exists, shown or not, for as long as the run works.
            if (Form1.findChild<QProgressDialog*>() == nullptr) {
                return;
            }
            ++Seen.TimerTicks;
            Seen.WindowEnabled = Seen.WindowEnabled || Form1.isEnabled();
            QProgressDialog* dialog = ShownProgressDialog(Form1);
            if (dialog != nullptr) {
                Seen.Values.push_back(dialog->value());
                Seen.Label = dialog->labelText();
            }
            act(dialog);
        });
        sampler.start(10);
        TShownBox report;
        Answerer.Then(RecordAndClose(report));
        Form1.findChild<QPushButton*>("Button2")->click();
        return report;
    }

    static constexpr int FileCount = 12;
    TTempDir Dir;
    std::vector<std::string> Paths;
    TPosixFileServices Real;
    TSlowedFileServices Slowed;
    TForm1 Form1;
    TModalAnswerer Answerer;
    TShownProgress Progress;
    TSeenDuringRun Seen;
};

// Each file takes some 90 ms, so the dialog shows after half a second, at the sixth file or so,
// and follows the run; the tenth file's write is held, Cancel is pressed meanwhile, and the run
// stops once that file is done.
TEST_F(LongRunTest, CancelInTheProgressDialogStopsTheRunBetweenTwoFiles) {
    Slowed.Pause = 15ms;
    Slowed.HoldWrite(10);
    QElapsedTimer sinceClick;
    qint64 shownAfter = -1;
    QElapsedTimer heldFor;
    bool cancelled = false;
    sinceClick.start();
    const TShownBox report = RunWhile([&](QProgressDialog* dialog) {
        if (dialog != nullptr && shownAfter < 0) {
            shownAfter = sinceClick.elapsed();
        }
        // Cancel once the dialog has had time to name the file whose write is held.
        if (Slowed.Holding() && !heldFor.isValid()) {
            heldFor.start();
        }
        if (dialog != nullptr && heldFor.isValid() && heldFor.elapsed() >= 300 && !cancelled) {
            cancelled = true;
            dialog->findChild<QPushButton*>()->click();
            Slowed.Release();
        }
    });

    EXPECT_TRUE(Answerer.AllAnswered());
    EXPECT_EQ(Progress.Shown, 1);
    EXPECT_GE(shownAfter, 400);
    EXPECT_TRUE(cancelled);
    EXPECT_GT(Seen.TimerTicks, 20) << "the window's events went on during the run";
    EXPECT_FALSE(Seen.WindowEnabled) << "the window takes no commands during the run";
    ASSERT_FALSE(Seen.Values.empty());
    EXPECT_LT(Seen.Values.front(), Seen.Values.back()) << "the bar advanced";
    EXPECT_EQ(Seen.Label, "File 10 of 12\npart 10.avi");

    EXPECT_EQ(report.Text, "The run was cancelled; 2 files were left as they were.\n"
                           "10 files were processed correctly.\n");
    QString details;
    for (int i = 1; i <= 10; ++i) {
        details += QStringLiteral("%1part %2.avi: div3 -> DIV3").arg(i > 1 ? "\n" : "").arg(i);
    }
    EXPECT_EQ(report.Details, details) << "the files dealt with";
    for (int i = 0; i < FileCount; ++i) {
        SCOPED_TRACE(Paths[i]);
        EXPECT_EQ(CodeAt(Paths[i]), i < 10 ? "DIV3" : "div3");
    }
    EXPECT_TRUE(Form1.isEnabled());
    EXPECT_EQ(ShownProgressDialog(Form1), nullptr);
}

// Escape in the dialog is Cancel too, whether the dialog has become the active window yet (its
// shortcut takes the key) or not (the key reaches the dialog itself, as on a busy machine).
TEST_F(LongRunTest, EscapeInTheProgressDialogCancels) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "the dialog is the active window" : "the main window is active");
        for (const std::string& path : Paths) {
            WriteFile(path, AviBytes("div3"));
        }
        Form1.ConfirmSelection(Paths);
        Slowed.Pause = 10ms;
        Slowed.HoldWrite(2);
        bool escaped = false;
        const TShownBox report = RunWhile([&](QProgressDialog* dialog) {
            if (dialog != nullptr && Slowed.Holding() && !escaped) {
                escaped = true;
                QApplication::setActiveWindow(active ? static_cast<QWidget*>(dialog) : &Form1);
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dialog, &escape);
                Slowed.Release();
            }
        });
        EXPECT_EQ(report.Text, "The run was cancelled; 10 files were left as they were.\n"
                               "2 files were processed correctly.\n");
    }
}

// Closing the main window cancels the run, lets the file at hand finish, and then closes the
// window without a report.
TEST_F(LongRunTest, ClosingTheWindowDuringARunStopsItAndThenCloses) {
    Slowed.Pause = 10ms;
    Slowed.HoldWrite(3);
    bool closed = false;
    RunWhile([&](QProgressDialog* dialog) {
        if (dialog != nullptr && Slowed.Holding() && !closed) {
            closed = true;
            Form1.close();
            EXPECT_TRUE(Form1.isVisible()) << "the window waits for the file at hand";
            Slowed.Release();
        }
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Answerer.AllAnswered()) << "no report after the window was closed";
    EXPECT_FALSE(Form1.isVisible());
    for (int i = 0; i < FileCount; ++i) {
        SCOPED_TRACE(Paths[i]);
        EXPECT_EQ(CodeAt(Paths[i]), i < 3 ? "DIV3" : "div3");
    }
}

// Each date takes 20 ms to note, as on a slow share: the window's events go on meanwhile, and it
// takes no commands until every date is noted. Closing it meanwhile waits for the last date.
TEST_F(LongRunTest, TheWindowGoesOnWhileADropsDatesAreNoted) {
    Slowed.Pause = 20ms;
    int ticks = 0;
    bool enabledMeanwhile = false;
    bool closedMeanwhile = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        enabledMeanwhile = enabledMeanwhile || Form1.isEnabled();
        if (ticks == 3) {
            Form1.close();
            closedMeanwhile = !Form1.isVisible();
        }
    });
    ticker.start(10);
    const std::vector<std::string> dropped(Paths.rbegin(), Paths.rend());
    Form1.ConfirmSelection(dropped);
    ticker.stop();

    EXPECT_GT(ticks, 5);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_EQ(Form1.Selection(), dropped);
    EXPECT_EQ(Form1.Dates().Entries().size(), dropped.size());
    EXPECT_TRUE(Form1.isEnabled());
    EXPECT_FALSE(Form1.isVisible()) << "closed once the dates were noted";
}

// The window is disabled while dates are noted and during a run, and drops still reach it: one
// while dates are noted joins the selection, one during a run is refused.
TEST_F(LongRunTest, ADropJoinsTheDatesBeingNotedAndIsRefusedDuringARun) {
    const std::string more = Dir.File("more.avi");
    WriteFile(more, AviBytes("div3"));
    Slowed.Pause = 20ms;
    std::optional<bool> joined;
    bool enabledMeanwhile = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!joined) {
            enabledMeanwhile = Form1.isEnabled();
            joined = DropFiles(Form1, {more});
        }
    });
    ticker.start(10);
    ASSERT_TRUE(DropFiles(Form1, Paths));
    ticker.stop();

    EXPECT_EQ(joined, true);
    EXPECT_FALSE(enabledMeanwhile);
    std::vector<std::string> all = Paths;
    all.push_back(more);
    EXPECT_EQ(Form1.Selection(), all);
    EXPECT_TRUE(Form1.Dates().Entries().back().Noted.has_value());

    Slowed.Pause = 15ms;
    std::optional<bool> takenDuringRun;
    RunWhile([&](QProgressDialog*) {
        if (!takenDuringRun) {
            takenDuringRun = DropFiles(Form1, {more});
        }
    });
    EXPECT_EQ(takenDuringRun, false);
    EXPECT_EQ(Form1.Selection(), all);
    EXPECT_EQ(CodeAt(more), "DIV3");
}

// Every call takes 30 ms, so a search of twelve folders lasts over half a second: the dialog
// shows how many files were found over a busy bar, the window answers meanwhile, and Cancel
// leaves nothing selected, not even the files chosen before.
TEST_F(LongRunTest, CancelWhileLookingInFoldersLeavesNothingSelected) {
    for (int i = 0; i < 12; ++i) {
        const std::string folder = Dir.File("tree/" + std::to_string(i));
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/a.avi", AviBytes("div3"));
    }
    Slowed.Pause = 30ms;
    QString label;
    int maximum = -1;
    int ticks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++ticks;
        QProgressDialog* dialog = ShownProgressDialog(Form1);
        if (dialog != nullptr && label.isEmpty()) {
            label = dialog->labelText();
            maximum = dialog->maximum();
            dialog->findChild<QPushButton*>()->click();
        }
    });
    user.start(10);
    Form1.ConfirmSelection({Dir.File("tree")});
    user.stop();

    EXPECT_TRUE(label.startsWith("Looking in folders... ")) << label.toStdString();
    EXPECT_EQ(maximum, 0) << "a busy bar";
    EXPECT_EQ(Progress.Shown, 1);
    EXPECT_GT(ticks, 20) << "the window's events went on during the search";
    EXPECT_TRUE(Form1.Selection().empty());
    EXPECT_FALSE(Form1.findChild<QPushButton*>("Button2")->isEnabled());
    EXPECT_TRUE(Form1.isEnabled());
    EXPECT_EQ(ShownProgressDialog(Form1), nullptr);
}

TEST_F(LongRunTest, AQuickRunShowsNoProgressDialog) {
    const TShownBox report = RunWhile([](QProgressDialog*) {});
    EXPECT_EQ(Progress.Shown, 0);
    EXPECT_EQ(report.Text, "Before processing there were 0 'captured' files and 12 'new "
                           "compressed' files.\n12 files were processed correctly.\n");
}

} // namespace
} // namespace fourmend
