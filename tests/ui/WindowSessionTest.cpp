// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSession.h"
#include "AviBytes.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"
#include "SlowedFileServices.h"
#include "StandInJoin.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;
using namespace std::chrono_literals;

// A window without a toolkit: posted calls wait in a queue that the session's waits work off,
// every timer requested fires once during those waits, the earliest due first, and everything
// the window would show is noted in `Shown`.
class TFakeToolkit final : public TWindowToolkit, public TWindowForm {
public:
    // Called on the window's thread every few milliseconds while the session waits, as a
    // window's own timer would be: the test's way to act in the middle of a command.
    std::function<void()> WhileWaiting;
    // What the window showed, in order: "busy", "idle", "run button on", "progress box",
    // "report: ...", "error: ...", "close" and so on.
    std::vector<std::string> Shown;
    // What the progress box's Cancel does during a run.
    std::function<void()> Cancel;
    // The answer of the next open-file dialog.
    std::optional<std::vector<std::string>> Chosen;
    // Called while the open dialog, the About box or the report box is open over the window.
    std::function<void()> WhileBoxOpen;
    // How the report box is closed, and what the save dialog answers.
    TReportAnswer ReportAnswer = TReportAnswer::Close;
    std::optional<TJoinTarget> SaveTarget;
    // The language the session words what it shows in.
    const TTextCatalogue* Catalogue = &English;

    const TTextCatalogue& Texts() const override { return *Catalogue; }
    bool Captured = true;
    bool KeepDate = false;
    bool ReadOnly = false;
    bool Closed = false;

    void Post(std::function<void()> call) override {
        const std::lock_guard lock(Lock);
        Queue.push_back(std::move(call));
        Posted.notify_one();
    }

    bool HandleEventsUntil(const std::function<bool()>& done) override {
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the session waits for ever";
                return true;
            }
            if (WhileWaiting) {
                WhileWaiting();
            }
            RunDueTimers();
            std::function<void()> call;
            {
                std::unique_lock lock(Lock);
                if (Posted.wait_for(lock, 5ms, [this] { return !Queue.empty(); })) {
                    call = std::move(Queue.front());
                    Queue.pop_front();
                }
            }
            if (call) {
                call();
            }
        }
        return true;
    }

    void After(std::chrono::milliseconds delay, std::function<void()> call) override {
        Timers.push_back({std::chrono::steady_clock::now() + delay, std::move(call)});
    }

    void SetBusy(bool busy) override { Shown.push_back(busy ? "busy" : "idle"); }
    void EnableRunButton(bool enabled) override {
        Shown.push_back(enabled ? "run button on" : "run button off");
    }
    bool IsChecked(TOptionControl control) const override {
        switch (control) {
        case TOptionControl::RadioButton1:
            return Captured;
        case TOptionControl::CheckBox1:
            return KeepDate;
        case TOptionControl::CheckBox2:
            return ReadOnly;
        }
        return false;
    }
    std::optional<std::vector<std::string>> ExecuteOpenDialog() override {
        BoxOpen();
        return Chosen;
    }
    std::optional<TJoinTarget> ExecuteSaveDialog(const std::string& folder) override {
        Shown.push_back("save dialog in " + folder);
        BoxOpen();
        return SaveTarget;
    }
    void Close() override {
        Closed = true;
        Shown.push_back("close");
    }
    void ShowTitle(const std::string& title) override { Shown.push_back("title: " + title); }

    void BeginProgress(std::function<void()> cancel) override { Cancel = std::move(cancel); }
    void ShowProgressBox(const TRunProgress& progress) override {
        Shown.push_back("progress box: " + FileCountText(progress, English) +
                        (progress.JoinedBytes ? ", " + progress.ShownPath : ""));
    }
    void ShowProgress(const TRunProgress&) override {}
    void EndProgress() override { Cancel = nullptr; }

    void ShowMessage(const std::string& text) override {
        Shown.push_back("message: " + text);
        BoxOpen();
    }
    TReportAnswer ShowReport(const std::string& report, const std::string& details,
                             const std::string&, bool offerJoin) override {
        Shown.push_back("report: " + report + (offerJoin ? " [Join...]" : ""));
        Details = details;
        BoxOpen();
        return offerJoin ? ReportAnswer : TReportAnswer::Close;
    }
    void ShowErrorBox(const std::string& message) override { Shown.push_back("error: " + message); }

    std::string Details;

private:
    void BoxOpen() {
        if (WhileBoxOpen) {
            WhileBoxOpen();
        }
    }

    struct TTimer {
        std::chrono::steady_clock::time_point Due;
        std::function<void()> Call;
    };

    // Each timer that is due, once, the earliest first, as a window's timers fire.
    void RunDueTimers() {
        const auto now = std::chrono::steady_clock::now();
        for (;;) {
            const auto next =
                std::min_element(Timers.begin(), Timers.end(),
                                 [](const TTimer& a, const TTimer& b) { return a.Due < b.Due; });
            if (next == Timers.end() || next->Due > now) {
                return;
            }
            const std::function<void()> call = std::move(next->Call);
            Timers.erase(next);
            call();
        }
    }

    std::mutex Lock;
    std::condition_variable Posted;
    std::deque<std::function<void()>> Queue;
    std::vector<TTimer> Timers;
};

// Says the program was told to end once `Signal` is set; with `NotedLate`, only when it stops
// watching, as a signal that the watch noted after the run last asked.
class TTestInterruption final : public TInterruption {
public:
    explicit TTestInterruption(std::atomic<int>& signal, bool notedLate = false)
        : Signal(signal), NotedLate(notedLate) {}

    std::optional<int> Requested() const override {
        if (NotedLate || Signal == 0) {
            return std::nullopt;
        }
        return Signal.load();
    }
    std::optional<int> StopWatching() override {
        return Signal == 0 ? std::nullopt : std::optional<int>(Signal.load());
    }

private:
    std::atomic<int>& Signal;
    bool NotedLate;
};

class WindowSessionTest : public ::testing::Test {
protected:
    std::vector<std::string> Files(int count) {
        std::vector<std::string> paths;
        for (int i = 1; i <= count; ++i) {
            paths.push_back("part " + std::to_string(i) + ".avi");
            Real.AddFile(paths.back(), AviBytes("div3"));
        }
        return paths;
    }

    bool WasShown(const std::string& what) const {
        return std::find(Toolkit.Shown.begin(), Toolkit.Shown.end(), what) != Toolkit.Shown.end();
    }

    // The code of the file at `path`, which may be named as a walk on Windows names it.
    std::string CodeAt(std::string path) const {
        std::replace(path.begin(), path.end(), '\\', '/');
        return CodeIn(Real.BytesOf(path));
    }

    TMemoryFileServices Real;
    TSlowedFileServices Slowed{Real};
    TFakeToolkit Toolkit;
};

// The bar's share counts the files done, not the one at hand, as the bar itself does.
TEST(PercentText, CountsTheFilesDone) {
    struct TCase {
        TRunProgress Progress;
        std::string Shown;
    };
    const std::vector<TCase> cases = {
        {{.Number = 1, .Count = 3}, "0%"},
        {{.Number = 3, .Count = 3}, "66%"},
        {{.Number = 200, .Count = 200}, "99%"},
        {{.FilesFound = 12}, ""},
        {{}, ""},
        // A join counts its bytes, however many there are.
        {{.Number = 2, .Count = 3, .JoinedBytes = TRunProgress::TBytes{50, 200}}, "25%"},
        {{.Number = 3, .Count = 3, .JoinedBytes = TRunProgress::TBytes{1ULL << 62, 1ULL << 63}},
         "50%"},
        {{.Number = 1, .Count = 2, .JoinedBytes = TRunProgress::TBytes{0, 0}}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        EXPECT_EQ(PercentText(c.Progress, English), c.Shown);
    }
}

TEST_F(WindowSessionTest, RunsToTheReport) {
    const auto paths = Files(3);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    Toolkit.Chosen = paths;
    session.Button1Click();
    EXPECT_EQ(session.Selection(), paths);
    EXPECT_EQ(session.Dates().Entries().size(), 3u);

    Toolkit.Shown.clear();
    session.Button2Click();

    EXPECT_EQ(Toolkit.Shown,
              (std::vector<std::string>{"busy", "idle",
                                        "report: Before processing there were 0 'captured' files "
                                        "and 3 'new compressed' files.\r\n3 files were processed "
                                        "correctly.\r\n"}));
    EXPECT_EQ(Toolkit.Details, "part 1.avi: div3 -> DIV3\r\npart 2.avi: div3 -> DIV3\r\n"
                               "part 3.avi: div3 -> DIV3");
    for (const auto& path : paths) {
        EXPECT_EQ(CodeAt(path), "DIV3");
    }
    EXPECT_FALSE(session.Working());
}

// A date noted when the selection was made goes back only to the file it was noted for: a name
// replaced by another file meanwhile gives that file its own date, as the run found it.
TEST_F(WindowSessionTest, KeepingDatesGivesANotedDateOnlyToTheFileItWasNotedFor) {
    const auto paths = Files(2);
    const auto day = [](std::int64_t n) { return TFileTime{.Seconds = 86400 * n}; };
    Real.AddFile(paths[0], AviBytes("div3"), TMemoryFileServices::ArchiveBit, day(20000));
    Real.AddFile(paths[1], AviBytes("div3"), TMemoryFileServices::ArchiveBit, day(20001));
    TWindowSession session(Toolkit, Toolkit, Slowed);
    Toolkit.KeepDate = true;
    session.ConfirmSelection(paths);

    // Another file takes the first name, as `mv replacement.avi "part 1.avi"` would.
    Real.AddFile(paths[0], AviBytes("div3"), TMemoryFileServices::ArchiveBit, day(20002));
    session.Button2Click();

    EXPECT_EQ(CodeAt(paths[0]), "DIV3");
    EXPECT_EQ(CodeAt(paths[1]), "DIV3");
    EXPECT_EQ(Real.LastWriteOf(paths[0]), day(20002)) << "the noted date went to another file";
    EXPECT_EQ(Real.LastWriteOf(paths[1]), day(20001));
}

TEST_F(WindowSessionTest, ACancelledDialogDisablesTheRunButton) {
    TWindowSession session(Toolkit, Toolkit, Slowed);
    Toolkit.Chosen = std::nullopt;
    session.Button1Click();
    EXPECT_EQ(Toolkit.Shown, std::vector<std::string>{"run button off"});
    EXPECT_TRUE(session.Selection().empty());
}

// The run is held in the middle of file k; the progress box shows meanwhile, and its Cancel
// stops the run once file k is done.
TEST_F(WindowSessionTest, CancelStopsTheRunAfterTheFileAtHand) {
    const auto paths = Files(5);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    // One file after another, so that the file held or failing is the k-th of the run.
    session.SetJobs(1);
    session.ConfirmSelection(paths);
    Slowed.HoldWrite(3);
    const auto started = std::chrono::steady_clock::now();
    Toolkit.WhileWaiting = [&] {
        if (Slowed.Holding() && std::chrono::steady_clock::now() - started > 600ms &&
            Toolkit.Cancel) {
            Toolkit.Cancel();
            Slowed.Release();
        }
    };
    session.Button2Click();

    EXPECT_TRUE(WasShown("progress box: File 3 of 5"));
    EXPECT_TRUE(WasShown("report: The run was cancelled; 2 files were left as they were.\r\n"
                         "3 files were processed correctly.\r\n"));
    EXPECT_EQ(CodeAt(paths[2]), "DIV3");
    EXPECT_EQ(CodeAt(paths[3]), "div3");
}

TEST_F(WindowSessionTest, AQuickRunShowsNoProgressBox) {
    TWindowSession session(Toolkit, Toolkit, Slowed);
    session.ConfirmSelection(Files(2));
    session.Button2Click();
    // The box's delay, run out after the run, shows nothing either.
    Toolkit.WhileWaiting = nullptr;
    bool later = false;
    Toolkit.After(TWindowSession::ShowProgressAfter + 100ms, [&later] { later = true; });
    Toolkit.HandleEventsUntil([&later] { return later; });
    for (const auto& shown : Toolkit.Shown) {
        EXPECT_EQ(shown.find("progress box"), std::string::npos);
    }
}

TEST_F(WindowSessionTest, ClosingDuringARunStopsItAfterTheFileAtHandThenCloses) {
    const auto paths = Files(4);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    // One file after another, so that the file held or failing is the k-th of the run.
    session.SetJobs(1);
    session.ConfirmSelection(paths);
    Slowed.HoldWrite(2);
    bool refused = false;
    Toolkit.WhileWaiting = [&] {
        if (Slowed.Holding() && !refused) {
            refused = !session.CloseRequested();
            Slowed.Release();
        }
    };
    session.Button2Click();

    EXPECT_TRUE(refused) << "the window stays until the file at hand is done";
    EXPECT_TRUE(Toolkit.Closed);
    EXPECT_EQ(Toolkit.Shown.back(), "close");
    EXPECT_FALSE(std::any_of(Toolkit.Shown.begin(), Toolkit.Shown.end(),
                             [](const std::string& s) { return s.starts_with("report"); }));
    EXPECT_EQ(CodeAt(paths[1]), "DIV3");
    EXPECT_EQ(CodeAt(paths[2]), "div3");
    EXPECT_TRUE(session.CloseRequested()) << "once the run has ended, the window closes at once";
}

// Dates take a while to note; the window is closed, and files are handed over by another start
// of the program, meanwhile. The handed files join the selection, with their dates noted, and
// the window closes once all of them are noted.
TEST_F(WindowSessionTest, WhileDatesAreNotedFilesHandedOverJoinAndAClosingWaits) {
    const auto first = Files(3);
    const std::string more = "more.avi";
    Real.AddFile(more, AviBytes("div3"));
    Slowed.Pause = 20ms;
    TWindowSession session(Toolkit, Toolkit, Slowed);
    int ticks = 0;
    bool handedOver = false;
    bool refused = false;
    Toolkit.WhileWaiting = [&] {
        if (++ticks == 2) {
            EXPECT_TRUE(session.NotingDates());
            handedOver = session.AddToSelection({more});
            refused = !session.CloseRequested();
        }
    };
    session.ConfirmSelection(first);

    EXPECT_TRUE(handedOver) << "files handed over while dates are noted are never refused";
    EXPECT_TRUE(refused);
    std::vector<std::string> all = first;
    all.push_back(more);
    EXPECT_EQ(session.Selection(), all);
    ASSERT_EQ(session.Dates().Entries().size(), 4u);
    EXPECT_TRUE(session.Dates().Entries()[3].Noted.has_value());
    EXPECT_EQ(Toolkit.Shown, (std::vector<std::string>{"busy", "run button on", "idle", "close"}));
}

// Explorer's verb hands files over one start at a time: they join the selection, wait while a
// run works (the title says how many) and are the next selection once the run has ended, and
// replace a selection that has been run.
TEST_F(WindowSessionTest, FilesHandedOverDuringARunAreTheNextSelection) {
    const auto paths = Files(5);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    session.ConfirmSelection({paths[0]});
    EXPECT_TRUE(session.AddToSelection({paths[1]}));
    EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[0], paths[1]}));

    Slowed.HoldWrite(1);
    std::vector<bool> taken;
    Toolkit.WhileWaiting = [&] {
        if (Slowed.Holding() && taken.empty()) {
            taken.push_back(session.AddToSelection({paths[2]}));
            taken.push_back(session.AddToSelection({paths[3]}));
            EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[0], paths[1]}))
                << "a run reads the selection meanwhile";
            Slowed.Release();
        }
    };
    Toolkit.Shown.clear();
    session.Button2Click();
    Toolkit.WhileWaiting = nullptr;

    EXPECT_EQ(taken, (std::vector<bool>{true, true}));
    EXPECT_EQ(
        Toolkit.Shown,
        (std::vector<std::string>{
            "busy", "title: Next: 1 file - Fourmend", "title: Next: 2 files - Fourmend", "idle",
            "report: Before processing there were 0 'captured' files and 2 'new compressed' "
            "files.\r\n2 files were processed correctly.\r\n",
            "title: Fourmend", "busy", "run button on", "idle"}));
    EXPECT_EQ(CodeAt(paths[1]), "DIV3");
    EXPECT_EQ(CodeAt(paths[2]), "div3") << "a file handed over during a run joined it";
    EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[2], paths[3]}));
    EXPECT_TRUE(session.WaitingFiles().empty());
    ASSERT_EQ(session.Dates().Entries().size(), 2u);
    for (const TStoredDate& date : session.Dates().Entries()) {
        EXPECT_TRUE(date.Noted.has_value()) << "a date was not noted";
    }

    session.Button2Click();
    EXPECT_TRUE(session.AddToSelection({paths[4]}));
    EXPECT_EQ(session.Selection(), std::vector<std::string>{paths[4]})
        << "files handed over after a run joined the set that was run";
}

// While a box is open over the window, files handed over wait until it has gone; then they join
// the selection the box left, or wait for the next run when the box is the run's report. Once the
// window is closing, it takes none.
TEST_F(WindowSessionTest, FilesHandedOverWhileABoxIsOpenWaitForIt) {
    const auto paths = Files(4);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    Toolkit.Chosen = std::vector<std::string>{paths[0], paths[1]};
    Toolkit.WhileBoxOpen = [&] {
        EXPECT_TRUE(session.AddToSelection({paths[2]}));
        EXPECT_TRUE(session.Selection().empty()) << "the dialog is about to replace it";
    };
    session.Button1Click();
    EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[0], paths[1], paths[2]}));

    Toolkit.WhileBoxOpen = [&] { EXPECT_TRUE(session.AddToSelection({paths[3]})); };
    session.BitBtn1Click();
    EXPECT_EQ(session.Selection(),
              (std::vector<std::string>{paths[0], paths[1], paths[2], paths[3]}));

    // The report box: what comes is the next set.
    Toolkit.WhileBoxOpen = [&] { EXPECT_TRUE(session.AddToSelection({paths[0]})); };
    session.Button2Click();
    EXPECT_EQ(session.Selection(), std::vector<std::string>{paths[0]});

    Toolkit.WhileBoxOpen = nullptr;
    Toolkit.Captured = false;
    Slowed.HoldWrite(1);
    std::optional<bool> taken;
    Toolkit.WhileWaiting = [&] {
        if (Slowed.Holding() && !taken) {
            EXPECT_FALSE(session.CloseRequested());
            taken = session.AddToSelection({paths[1]});
            Slowed.Release();
        }
    };
    session.Button2Click();
    EXPECT_EQ(taken, false) << "a closing window took files";
    EXPECT_TRUE(Toolkit.Closed);
}

// Files dropped onto the window replace the selection while nothing works, and join the one being
// made while its dates are noted, with their dates noted too.
TEST_F(WindowSessionTest, FilesDroppedAreTheSelectionOrJoinTheOneBeingMade) {
    const auto paths = Files(4);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    session.ConfirmSelection({paths[0]});
    EXPECT_TRUE(session.TakesDrops());
    EXPECT_TRUE(session.FilesDropped({paths[1]}));
    EXPECT_EQ(session.Selection(), std::vector<std::string>{paths[1]});

    Slowed.Pause = 20ms;
    std::optional<bool> taken;
    Toolkit.WhileWaiting = [&] {
        if (!taken) {
            EXPECT_TRUE(session.TakesDrops());
            taken = session.FilesDropped({paths[3]});
        }
    };
    session.FilesDropped({paths[2]});

    EXPECT_EQ(taken, true);
    EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[2], paths[3]}));
    ASSERT_EQ(session.Dates().Entries().size(), 2u);
    EXPECT_TRUE(session.Dates().Entries()[1].Noted.has_value());
    EXPECT_FALSE(session.Working());
}

// A drop during a run, under a box over the window (the open dialog, the About box, the report)
// or onto a window that is closing is refused: the selection, the files waiting and the title stay
// as they were, and nothing is noted.
TEST_F(WindowSessionTest, FilesDroppedWhileTheWindowCannotTakeThemAreRefused) {
    const auto paths = Files(3);
    const std::vector<std::string> dropped = {paths[2]};
    TWindowSession session(Toolkit, Toolkit, Slowed);
    std::vector<std::string> refusedIn;
    const auto dropRefused = [&](const std::string& situation) {
        const std::vector<std::string> before = session.Selection();
        if (!session.TakesDrops() && !session.FilesDropped(dropped) &&
            session.Selection() == before) {
            refusedIn.push_back(situation);
        }
    };

    Toolkit.Chosen = std::vector<std::string>{paths[0], paths[1]};
    Toolkit.WhileBoxOpen = [&] { dropRefused("open dialog"); };
    session.Button1Click();
    Toolkit.WhileBoxOpen = [&] { dropRefused("About box"); };
    session.BitBtn1Click();

    Slowed.HoldWrite(1);
    Toolkit.WhileBoxOpen = [&] { dropRefused("report"); };
    Toolkit.WhileWaiting = [&] {
        if (Slowed.Holding()) {
            dropRefused("run");
            Slowed.Release();
        }
    };
    Toolkit.Shown.clear();
    session.Button2Click();
    EXPECT_EQ(session.Selection(), (std::vector<std::string>{paths[0], paths[1]}));
    EXPECT_TRUE(session.WaitingFiles().empty());
    EXPECT_FALSE(std::any_of(Toolkit.Shown.begin(), Toolkit.Shown.end(),
                             [](const std::string& s) { return s.starts_with("title"); }));

    Toolkit.WhileBoxOpen = nullptr;
    Slowed.Pause = 20ms;
    Toolkit.WhileWaiting = [&] {
        if (session.NotingDates() && !session.Closing()) {
            EXPECT_FALSE(session.CloseRequested());
            dropRefused("closing");
        }
    };
    session.ConfirmSelection({paths[0]});
    EXPECT_EQ(session.Selection(), std::vector<std::string>{paths[0]});
    EXPECT_TRUE(Toolkit.Closed);

    EXPECT_EQ(refusedIn,
              (std::vector<std::string>{"open dialog", "About box", "run", "report", "closing"}));
}

TEST_F(WindowSessionTest, AnErrorThatStopsTheRunShowsTheReportThenTheErrorBox) {
    const auto paths = Files(3);
    TFaultyFileServices faulty(Real, TCall::WriteAt, 2, TFileError::FromTable(ecDiskFull));
    TWindowSession session(Toolkit, Toolkit, faulty);
    // One file after another, so that the file held or failing is the k-th of the run.
    session.SetJobs(1);
    session.ConfirmSelection(paths);
    Toolkit.Shown.clear();
    session.Button2Click();

    EXPECT_EQ(Toolkit.Shown,
              (std::vector<std::string>{
                  "busy", "idle",
                  "report: An unexpected error occurred while processing.Till this error there "
                  "was the following progress:\r\n1 files were processed correctly.\r\n",
                  "error: Disk full."}));
    EXPECT_EQ(CodeAt(paths[2]), "div3");
}

// A request to end the program stops the run after the file at hand and closes the window
// without a box, whether the run saw it or the watch noted it after the run last asked.
TEST_F(WindowSessionTest, ARequestToEndClosesTheWindowWithoutABox) {
    for (const bool notedLate : {false, true}) {
        SCOPED_TRACE(notedLate ? "noted after the run last asked" : "seen by the run");
        TFakeToolkit toolkit;
        const auto paths = Files(2);
        std::atomic<int> signal = 0;
        TFaultyFileServices signalling(Real);
        signalling.AfterWrite = [&signal] { signal = 15; };
        TWindowSession session(toolkit, toolkit, signalling, [&signal, notedLate] {
            return std::make_unique<TTestInterruption>(signal, notedLate);
        });
        // One file after another, so that the request comes after the first file's write.
        session.SetJobs(1);
        session.ConfirmSelection(paths);
        session.Button2Click();

        EXPECT_TRUE(toolkit.Closed);
        EXPECT_EQ(toolkit.Shown.back(), "close");
        EXPECT_EQ(CodeAt(paths[0]), "DIV3");
        // A run that saw the request left the second file alone.
        EXPECT_EQ(CodeAt(paths[1]), notedLate ? "DIV3" : "div3");
    }
}

// A folder among the named items, as a walk names the files it finds in it.
std::string InFolder(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

// A folder of recordings as a user keeps them: pieces in mixed case beside other files, a
// subfolder, and ten folders of three pieces each, which take a while to look in when every call
// is slowed.
class FolderSessionTest : public WindowSessionTest {
protected:
    FolderSessionTest() {
        Real.AddFolder("rec");
        Real.AddFile("rec/b.AVI", AviBytes("div3"));
        Real.AddFile("rec/a.avi", AviBytes("div3"));
        Real.AddFile("rec/notes.txt", AviBytes("div3"));
        Real.AddFolder("rec/sub");
        Real.AddFile("rec/sub/c.avi", AviBytes("div3"));
        Real.AddFile("outside.avi", AviBytes("div3"));
        Real.AddSymbolicLink("rec/link.avi", "outside.avi");
        Real.AddSymbolicLink("rec/sub/loop", "rec");
        Real.AddFolder("rec/locked");
        Real.MakeUnreadable("rec/locked");
        Real.AddFolder("many");
        for (int i = 0; i < 10; ++i) {
            const std::string folder = "many/" + std::to_string(i);
            Real.AddFolder(folder);
            for (int j = 0; j < 3; ++j) {
                Real.AddFile(folder + "/" + std::to_string(j) + ".avi", AviBytes("div3"));
            }
        }
    }

    const std::vector<std::string> RecFiles = {InFolder("rec", "a.avi"), InFolder("rec", "b.AVI"),
                                               InFolder(InFolder("rec", "sub"), "c.avi")};
};

// A folder dropped beside a file stands for its AVI files, each folder's before its subfolders',
// with their dates noted; a quick search shows no box; the run rewrites the files found, and its
// report and details say what the search could not look in or did not follow.
TEST_F(FolderSessionTest, AFolderStandsForItsAviFiles) {
    const auto files = Files(1);
    TWindowSession session(Toolkit, Toolkit, Slowed);
    session.ConfirmSelection({"rec", files[0]});

    std::vector<std::string> expected = RecFiles;
    expected.push_back(files[0]);
    EXPECT_EQ(session.Selection(), expected);
    ASSERT_EQ(session.Dates().Entries().size(), expected.size());
    for (const TStoredDate& date : session.Dates().Entries()) {
        EXPECT_TRUE(date.Noted.has_value()) << "a date was not noted";
    }
    EXPECT_EQ(Toolkit.Shown, (std::vector<std::string>{"busy", "run button on", "idle"}));

    session.Button2Click();
    EXPECT_TRUE(WasShown("report: Before processing there were 0 'captured' files and 4 'new "
                         "compressed' files.\r\n4 files were processed correctly.\r\n"
                         "Not every folder could be looked in: see Show Details...\r\n"));
    EXPECT_EQ(Toolkit.Details, InFolder("rec", "link.avi") + ": link, not followed, skipped\r\n" +
                                   RecFiles[0] + ": div3 -> DIV3\r\n" + RecFiles[1] +
                                   ": div3 -> DIV3\r\n" + InFolder("rec", "locked") +
                                   ": cannot open: File access denied\r\n" + RecFiles[2] +
                                   ": div3 -> DIV3\r\npart 1.avi: div3 -> DIV3");
    for (const auto& path : expected) {
        EXPECT_EQ(CodeAt(path), "DIV3") << path;
    }
    EXPECT_EQ(CodeAt("rec/notes.txt"), "div3");
    EXPECT_EQ(CodeAt("outside.avi"), "div3") << "a link was followed";
}

// An entry whose kind its folder's listing could not learn, as in a folder that may be read but
// not searched, is named in the details, and the report says that not every folder was looked in.
TEST_F(FolderSessionTest, AnEntryWhoseKindCannotBeLearntIsNamedInTheDetails) {
    Real.AddFolder("dim");
    Real.AddFile("dim/a.avi", AviBytes("div3"));
    Real.AddFolder("dim/sub");
    Real.MakeKindUnknown("dim/sub");
    TWindowSession session(Toolkit, Toolkit, Slowed);
    session.ConfirmSelection({"dim"});

    session.Button2Click();
    EXPECT_TRUE(WasShown("report: Before processing there were 0 'captured' files and 1 'new "
                         "compressed' files.\r\n1 files were processed correctly.\r\n"
                         "Not every folder could be looked in: see Show Details...\r\n"));
    // Named within the folder that holds every file shown, as the details name files.
    EXPECT_EQ(Toolkit.Details, "sub: cannot open: File access denied\r\na.avi: div3 -> DIV3");
}

// A search that lasts shows "Looking in folders..." in the progress box; its Cancel, closing the
// window and a request to end the program each stop it after the batch of entries at hand and
// leave nothing selected, not even the selection before.
TEST_F(FolderSessionTest, StoppingASearchLeavesNothingSelected) {
    enum TStop { Cancel, Close, Signal };
    for (const TStop stop : {Cancel, Close, Signal}) {
        Real.FolderReads = 0;
        SCOPED_TRACE(stop == Cancel ? "Cancel" : stop == Close ? "closing the window" : "SIGTERM");
        TFakeToolkit toolkit;
        std::atomic<int> signal = 0;
        TWindowSession session(toolkit, toolkit, Slowed,
                               [&signal] { return std::make_unique<TTestInterruption>(signal); });
        // One folder after another, so that the stop comes before the last folders are read;
        // folders listed side by side finish those at hand, which may be all that are left
        // (SideBySideWalkTest).
        session.SetJobs(1);
        Slowed.Pause = 0ms;
        session.ConfirmSelection({"many"});
        ASSERT_EQ(session.Selection().size(), 30u);
        const std::size_t wholeSearch = Real.FolderReads;

        Slowed.Pause = 40ms;
        Real.FolderReads = 0;
        std::string box;
        toolkit.WhileWaiting = [&] {
            if (!box.empty() || toolkit.Shown.empty() ||
                !toolkit.Shown.back().starts_with("progress box: ")) {
                return;
            }
            box = toolkit.Shown.back();
            switch (stop) {
            case Cancel:
                toolkit.Cancel();
                break;
            case Close:
                EXPECT_FALSE(session.CloseRequested()) << "the window waits for the search";
                break;
            case Signal:
                signal = 15;
                break;
            }
        };
        toolkit.Shown.clear();
        session.ConfirmSelection({"many"});

        EXPECT_TRUE(box.starts_with("progress box: Looking in folders... ")) << box;
        EXPECT_TRUE(box.ends_with(" files found")) << box;
        EXPECT_TRUE(session.Selection().empty());
        EXPECT_LT(Real.FolderReads, wholeSearch) << "the search went on to the end";
        EXPECT_EQ(toolkit.Closed, stop != Cancel);
        const std::vector<std::string> end = {"run button off", "idle"};
        ASSERT_GE(toolkit.Shown.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(toolkit.Shown.end() - 2 - (stop != Cancel),
                                           toolkit.Shown.end() - (stop != Cancel)),
                  end);
    }
}

// Folders handed over while a selection is made join it; each file the walks found keeps the
// file they saw, so that a name swapped for another file afterwards is not rewritten.
TEST_F(FolderSessionTest, FilesFoundJoinTheSelectionWithTheFilesTheWalkSaw) {
    Slowed.Pause = 10ms;
    TWindowSession session(Toolkit, Toolkit, Slowed);
    bool handedOver = false;
    Toolkit.WhileWaiting = [&] {
        if (!handedOver) {
            handedOver = session.AddToSelection({"many/0"});
        }
    };
    session.ConfirmSelection({"rec"});
    Toolkit.WhileWaiting = nullptr;
    Slowed.Pause = 0ms;

    std::vector<std::string> expected = RecFiles;
    for (const char* name : {"0.avi", "1.avi", "2.avi"}) {
        expected.push_back(InFolder("many/0", name));
    }
    EXPECT_EQ(session.Selection(), expected);
    EXPECT_EQ(session.Dates().Entries().size(), expected.size());

    // Another file takes a found file's name, as `mv other.avi rec/a.avi` would.
    Real.AddFile("rec/a.avi", AviBytes("div3"));
    session.Button2Click();
    EXPECT_EQ(CodeAt("rec/a.avi"), "div3") << "a file the walk never saw was rewritten";
    EXPECT_EQ(CodeAt("rec/b.AVI"), "DIV3");
    EXPECT_EQ(CodeAt("many/0/2.avi"), "DIV3");
}

bool AnyStartsWith(const std::vector<std::string>& shown, const std::string& start) {
    return std::any_of(shown.begin(), shown.end(),
                       [&start](const std::string& s) { return s.starts_with(start); });
}

// Which files of a run join: those that carry DIV3 or div3 afterwards, when their formats agree
// and there are two or more.
TEST(AgreeingPieces, AreTheFilesOfEitherCodeWhenTheirFormatsAgree) {
    const TMediaFormat format{};
    TMediaFormat wider{};
    wider.Width = 720;
    const auto outcome = [](std::string_view path, TFileOutcomeKind kind, const char* found,
                            const char* written, const TMediaFormat* shape) {
        TFileOutcome o;
        o.Path = path;
        o.Kind = kind;
        const auto code = [](const char* text) {
            return THandlerCode{
                static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
                static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
        };
        if (found != nullptr) {
            o.CodeFound = code(found);
        }
        if (written != nullptr) {
            o.CodeWritten = code(written);
        }
        if (shape != nullptr) {
            o.Format = *shape;
        }
        return o;
    };
    using K = TFileOutcomeKind;
    const TFileOutcome a = outcome("a.avi", K::foRewritten, "div3", "DIV3", &format);
    const TFileOutcome b = outcome("b.avi", K::foAlreadyRight, "DIV3", nullptr, &format);
    const TFileOutcome readOnly = outcome("r.avi", K::foReadOnlySkipped, "div3", nullptr, &format);
    const TFileOutcome xvid = outcome("x.avi", K::foNotValid, "XVID", nullptr, &format);
    const TFileOutcome repeat = outcome("b2.avi", K::foDuplicate, "DIV3", nullptr, nullptr);
    const TFileOutcome noFormat = outcome("n.avi", K::foAlreadyRight, "DIV3", nullptr, nullptr);
    const TFileOutcome changed = outcome("c.avi", K::foChanged, "DIV3", nullptr, &format);
    const TFileOutcome wide = outcome("w.avi", K::foAlreadyRight, "DIV3", nullptr, &wider);
    const TFileOutcome notOpened = outcome("o.avi", K::foNotOpened, nullptr, nullptr, nullptr);

    struct TCase {
        const char* What;
        std::vector<TFileOutcome> Outcomes;
        std::vector<std::string> Pieces;
    };
    const std::vector<TCase> cases = {
        {"two of either code", {a, b}, {"a.avi", "b.avi"}},
        {"a read-only file joins with the code it has",
         {a, readOnly, b},
         {"a.avi", "r.avi", "b.avi"}},
        {"other files are left out",
         {xvid, a, repeat, noFormat, changed, notOpened, b},
         {"a.avi", "b.avi"}},
        {"one file is no set", {a, xvid}, {}},
        {"a format that differs", {a, b, wide}, {}},
        {"nothing", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(AgreeingPieces(c.Outcomes), c.Pieces);
    }
}

TEST_F(WindowSessionTest, TheReportOffersJoinOnlyForAFinishedRunOfASetThatAgrees) {
    TStandInJoin join;
    const auto paths = Files(3);
    Real.AddFile("wide.avi", AviBytesShaped("div3", {.Width = 720}, std::nullopt));
    Real.AddFile("other.avi", AviBytes("XVID"));
    struct TCase {
        const char* What;
        std::vector<std::string> Selection;
        bool Offered;
    };
    const std::vector<TCase> cases = {
        {"three pieces", paths, true},
        {"one piece and another code", {paths[0], "other.avi"}, false},
        {"a piece of another frame size", {paths[0], paths[1], "wide.avi"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TFakeToolkit toolkit;
        TWindowSession session(toolkit, toolkit, Slowed, {}, join.Functions());
        session.ConfirmSelection(c.Selection);
        session.Button2Click();
        ASSERT_TRUE(AnyStartsWith(toolkit.Shown, "report: "));
        EXPECT_EQ(std::any_of(toolkit.Shown.begin(), toolkit.Shown.end(),
                              [](const auto& s) { return s.ends_with(" [Join...]"); }),
                  c.Offered);
    }

    // A run stopped by an error, and a window that cannot join, offer none.
    TFaultyFileServices faulty(Real, TCall::WriteAt, 2, TFileError::FromTable(ecDiskFull));
    for (TFileServices* services :
         {static_cast<TFileServices*>(&faulty), static_cast<TFileServices*>(&Real)}) {
        TFakeToolkit toolkit;
        const bool canJoin = services == &faulty;
        TWindowSession session(toolkit, toolkit, *services, {},
                               canJoin ? join.Functions() : TJoinCalls{});
        session.ConfirmSelection(Files(3));
        session.Button2Click();
        EXPECT_FALSE(std::any_of(toolkit.Shown.begin(), toolkit.Shown.end(),
                                 [](const auto& s) { return s.ends_with(" [Join...]"); }));
    }
    EXPECT_EQ(join.Calls, 0);
}

// Join... asks for the name in the save dialog, opened in the pieces' folder, joins the run's
// files in the selection's order with the run's code while the progress box shows the piece at
// hand, and shows the join's report; files handed over meanwhile wait for it.
TEST_F(WindowSessionTest, JoinAsksForTheNameJoinsWithProgressAndReports) {
    for (const bool captured : {true, false}) {
        SCOPED_TRACE(captured ? "DIV3" : "div3");
        TStandInJoin join;
        TFakeToolkit toolkit;
        Real.AddFolder("rec");
        std::vector<std::string> pieces;
        for (const char* name : {"rec/c.avi", "rec/a.avi", "rec/b.avi"}) {
            Real.AddFile(name, AviBytes("div3"));
            pieces.push_back(name);
        }
        TWindowSession session(toolkit, toolkit, Slowed, {}, join.Functions());
        session.ConfirmSelection(pieces);
        toolkit.Captured = captured;
        toolkit.ReportAnswer = TReportAnswer::Join;
        toolkit.SaveTarget = TJoinTarget{.Path = "rec/whole.avi", .Replace = captured};
        join.HoldInSecondPiece = true;
        std::optional<bool> handedOver;
        toolkit.WhileWaiting = [&] {
            if (join.Holding && AnyStartsWith(toolkit.Shown, "progress box: Joining")) {
                if (!handedOver) {
                    EXPECT_FALSE(session.TakesDrops());
                    handedOver = session.AddToSelection({pieces[0]});
                }
                join.Released = true;
            }
        };
        toolkit.Shown.clear();
        session.Button2Click();

        const std::vector<std::string> expected = {
            "busy",
            "idle",
            std::string("report: Before processing there were 0 'captured' files and 3 'new "
                        "compressed' files.\r\n") +
                (captured ? "3 files were processed correctly.\r\n"
                          : "0 files were processed correctly.\r\n3 files already had the "
                            "right format.\r\n") +
                " [Join...]",
            "save dialog in rec/",
            "busy",
            "progress box: Joining piece 2 of 3, a.avi",
            "title: Next: 1 file - Fourmend",
            "idle",
            "message: " + TStandInJoin::ReportText(TJoinOutcomeKind::joJoined, "whole.avi"),
            "title: Fourmend",
            "busy",
            "run button on",
            "idle"};
        EXPECT_EQ(toolkit.Shown, expected);
        EXPECT_EQ(join.Pieces, pieces);
        EXPECT_EQ(join.Output, "rec/whole.avi");
        EXPECT_EQ(join.Options.Code, captured ? CapturedCode : NewCompressedCode);
        EXPECT_EQ(join.Options.ReplaceOutput, captured) << "as the dialog confirmed it";
        EXPECT_EQ(join.ReportedPieces, (std::vector<std::string>{"c.avi", "a.avi", "b.avi"}));
        EXPECT_EQ(session.Selection(), std::vector<std::string>{pieces[0]});
        EXPECT_FALSE(session.Working());
    }
}

// A file elsewhere than the pieces is named by its path in the join's report, as are the pieces;
// a save dialog cancelled joins nothing.
TEST_F(WindowSessionTest, JoinNamesFilesByPathAcrossFoldersAndACancelledDialogJoinsNothing) {
    TStandInJoin join;
    const auto paths = Files(2);
    TWindowSession session(Toolkit, Toolkit, Slowed, {}, join.Functions());
    session.ConfirmSelection(paths);
    Toolkit.ReportAnswer = TReportAnswer::Join;
    Toolkit.SaveTarget = TJoinTarget{.Path = InFolder("out", "whole.avi")};
    session.Button2Click();
    EXPECT_EQ(join.ReportedPieces, paths);
    EXPECT_EQ(join.ReportedOutput, InFolder("out", "whole.avi"));
    EXPECT_TRUE(WasShown("save dialog in "));

    Toolkit.SaveTarget = std::nullopt;
    Toolkit.Shown.clear();
    session.Button2Click();
    EXPECT_EQ(join.Calls, 1);
    EXPECT_EQ(Toolkit.Shown.back(), "save dialog in ");
    EXPECT_FALSE(session.Working());
}

// The progress box's Cancel stops the join, which removes what it wrote, and its report says so
// in a plain box; a join that was refused or failed shows its report in the error box.
TEST_F(WindowSessionTest, ACancelledJoinReportsPlainlyARefusedOrFailedOneAsAnError) {
    struct TCase {
        const char* What;
        TJoinOutcomeKind Kind;
        bool Cancel;
        std::string Box;
    };
    const std::vector<TCase> cases = {
        {"Cancel", TJoinOutcomeKind::joJoined, true, "message: "},
        {"refused", TJoinOutcomeKind::joRefused, false, "error: "},
        {"failed", TJoinOutcomeKind::joFailed, false, "error: "},
        {"output exists", TJoinOutcomeKind::joOutputExists, false, "error: "},
        {"output is a piece", TJoinOutcomeKind::joOutputIsPiece, false, "error: "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TStandInJoin join;
        join.Outcome = {.Kind = c.Kind};
        join.HoldInSecondPiece = c.Cancel;
        TFakeToolkit toolkit;
        TWindowSession session(toolkit, toolkit, Slowed, {}, join.Functions());
        session.ConfirmSelection(Files(3));
        toolkit.ReportAnswer = TReportAnswer::Join;
        toolkit.SaveTarget = TJoinTarget{.Path = "whole.avi"};
        toolkit.WhileWaiting = [&] {
            if (join.Holding && toolkit.Cancel) {
                toolkit.Cancel();
            }
        };
        session.Button2Click();

        const TJoinOutcomeKind ended = c.Cancel ? TJoinOutcomeKind::joInterrupted : c.Kind;
        EXPECT_EQ(join.Ended, ended);
        EXPECT_EQ(join.ReportedSignal, std::nullopt) << "a Cancel was reported as a signal";
        EXPECT_EQ(toolkit.Shown.back(), c.Box + TStandInJoin::ReportText(ended, "whole.avi"));
        EXPECT_FALSE(toolkit.Closed);
        EXPECT_FALSE(session.Working());
    }
}

// Closing the window during a join stops it and closes the window once the join has ended (and
// removed its file), without a box; a request to end the program does the same.
TEST_F(WindowSessionTest, ClosingTheWindowOrASignalDuringAJoinStopsItThenCloses) {
    for (const bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "SIGTERM" : "closing the window");
        TStandInJoin join;
        join.HoldInSecondPiece = true;
        TFakeToolkit toolkit;
        std::atomic<int> signal = 0;
        TWindowSession session(
            toolkit, toolkit, Slowed,
            [&signal] { return std::make_unique<TTestInterruption>(signal); }, join.Functions());
        session.ConfirmSelection(Files(2));
        toolkit.ReportAnswer = TReportAnswer::Join;
        toolkit.SaveTarget = TJoinTarget{.Path = "whole.avi"};
        bool refused = false;
        toolkit.WhileWaiting = [&] {
            if (!join.Holding || refused || signal != 0) {
                return;
            }
            if (signalled) {
                signal = 15;
            } else {
                refused = !session.CloseRequested();
            }
        };
        session.Button2Click();

        EXPECT_EQ(refused, !signalled) << "the window waits for the join to end";
        EXPECT_EQ(join.Ended, TJoinOutcomeKind::joInterrupted);
        EXPECT_TRUE(toolkit.Closed);
        EXPECT_EQ(toolkit.Shown.back(), "close");
        EXPECT_FALSE(AnyStartsWith(toolkit.Shown, "message: "));
        EXPECT_FALSE(AnyStartsWith(toolkit.Shown, "error: "));
        EXPECT_TRUE(session.CloseRequested());
    }
}

TEST_F(WindowSessionTest, OptionsComeFromTheWindow) {
    TWindowSession session(Toolkit, Toolkit, Slowed);
    Toolkit.Captured = false;
    Toolkit.KeepDate = true;
    Toolkit.ReadOnly = true;
    const TRunOptions options = session.OptionsFromWindow();
    EXPECT_EQ(options.Mode, TConversionMode::cmNewCompressed);
    EXPECT_TRUE(options.KeepFileDate);
    EXPECT_TRUE(options.ProcessReadOnly);
}

} // namespace
} // namespace fourmend
