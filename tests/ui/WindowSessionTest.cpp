// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowSession.h"
#include "AviBytes.h"
#include "FaultyFileServices.h"
#include "MemoryFileServices.h"
#include "SlowedFileServices.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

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
    void Close() override {
        Closed = true;
        Shown.push_back("close");
    }
    void ShowTitle(const std::string& title) override { Shown.push_back("title: " + title); }

    void BeginProgress(std::function<void()> cancel) override { Cancel = std::move(cancel); }
    void ShowProgressBox(const TRunProgress& progress) override {
        Shown.push_back("progress box: " + FileCountText(progress, English));
    }
    void ShowProgress(const TRunProgress&) override {}
    void EndProgress() override { Cancel = nullptr; }

    void ShowMessage(const std::string& text) override {
        Shown.push_back("message: " + text);
        BoxOpen();
    }
    void ShowReport(const std::string& report, const std::string& details,
                    const std::string&) override {
        Shown.push_back("report: " + report);
        Details = details;
        BoxOpen();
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
