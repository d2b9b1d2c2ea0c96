// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutText.h"
#include "ApplicationSetup.h"
#include "AviPieceWriter.h"
#include "DroppedFiles.h"
#include "FaultyFileServices.h"
#include "FormTable.h"
#include "ForwardingFileServices.h"
#include "JoinRun.h"
#include "ModalAnswerer.h"
#include "PosixFileServices.h"
#include "SignalInterruption.h"
#include "StandInJoin.h"
#include "TempDir.h"
#include "TransientQtSettings.h"
#include "Unit1.h"
#include "WindowArguments.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>
#include <QWindow>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

using namespace fourmend::testing;

// The Qt class each kind of control of the form table is drawn with.
const char* QtClassOf(TControlKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when TControlKind gains a value; the return after the switch serves values outside the three
    // cases.
    switch (kind) {
    case TControlKind::PushButton:
        return "QPushButton";
    case TControlKind::RadioButton:
        return "QRadioButton";
    case TControlKind::CheckBox:
        return "QCheckBox";
    }
    return "";
}

// The program's texts end lines with CR LF, while the text read back from a message box has bare
// newlines, so expected texts pass through here before they are compared. Latin-1 decoding turns
// each byte into one character and cannot fail.
QString ShownText(const std::string& text) {
    return QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The lookup needs both the object name and the class to match, so a control of another class is
// reported as missing. EXPECT is used because ASSERT cannot leave a function that returns a value;
// the null pointer goes back to the caller, which must test it if the test is to stop cleanly
// there.
template <typename T> T* Control(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// An answer to the file dialog that chooses `names` from `directory`, or from the folder the
// dialog opened in when `directory` is empty, as a user types them.
TModalAnswerer::TAnswer ChooseFiles(const QString& directory, const QStringList& names) {
    // Everything is captured by copy because the answer runs later, inside the dialog's own event
    // loop, when this function has long returned.
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        if (!directory.isEmpty()) {
            dialog->setDirectory(directory);
        }
        // The name field takes several files as quoted names with spaces between them. The list
        // a.avi, b.avi becomes "a.avi" "b.avi", and a name that holds a space stays one name.
        QStringList quoted;
        for (const QString& name : names) {
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        }
        // The field is found by the object name it has in Qt's own widget dialog, so this works
        // only while the program shows that dialog and not the desktop's native one. Clicking
        // Open, rather than accepting directly, lets the dialog do its own checks on the typed
        // names.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(quoted.join(' '));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    };
}

// The shape of the cursor set over the whole application, if any.
std::optional<Qt::CursorShape> OverrideCursor() {
    // Qt returns a null pointer when no override is set, which becomes nullopt here. A test can
    // thus tell "no override" from an override that happens to be the arrow.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor == nullptr ? std::nullopt : std::optional(cursor->shape());
}

// Each test gets its own folder, window and answerer. Members are built in the order they are
// declared, so Services exists before the window that uses it, and they are destroyed in reverse,
// so the window goes before its services and the folder goes last. Keep that order when adding
// members.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : Form1(Services, English) {}

    // Clicks `Button1` and chooses `names` from `directory` in the real file dialog; an empty
    // `directory` chooses from the folder the dialog opens in.
    void ChooseInDialog(const QString& directory, const QStringList& names) {
        // The answer must be queued before the click: the click opens a modal dialog and does not
        // return until it is closed, so code after it could not answer.
        Answerer.Then(ChooseFiles(directory, names));
        Control<QPushButton>(Form1, "Button1")->click();
        EXPECT_TRUE(Answerer.AllAnswered());
    }

    // Rejecting the dialog is what its Cancel button does. As with choosing files, the answer is
    // queued first because the click blocks until the dialog has gone.
    void CancelDialog() {
        Answerer.Then([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
        Control<QPushButton>(Form1, "Button1")->click();
        EXPECT_TRUE(Answerer.AllAnswered());
    }

    // Clicks `Button2` and returns the report box.
    TShownBox Run() {
        // The answer fills this local by reference. That is sound because the click returns only
        // after the box is closed, so the variable outlives the answer that writes to it.
        TShownBox report;
        Answerer.Then(RecordAndClose(report));
        Control<QPushButton>(Form1, "Button2")->click();
        EXPECT_TRUE(Answerer.AllAnswered());
        return report;
    }

    TTempDir Dir;
    TPosixFileServices Services;
    TForm1 Form1;
    TModalAnswerer Answerer;
};

// The form table is the reference: one pass compares each control with its row, a second pass
// follows the focus chain, and the rest checks the window itself. A change to the layout therefore
// belongs in the table and needs no change here.
TEST_F(WindowTest, ShowsTheFixedWindowWithItsControls) {
    Form1.show();
    std::vector<QWidget*> tabOrder;
    // In the form table's order, which is the tab order.
    for (const TFormControl& c : FormControls) {
        SCOPED_TRACE(c.Name);
        // QAbstractButton is the common base of the three classes in use, so one lookup serves all
        // rows. The exact class is compared next, through the meta object.
        auto* control = Control<QAbstractButton>(Form1, c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), QtClassOf(c.Kind));
        EXPECT_EQ(control->geometry(), QRect(c.Left, c.Top, c.Width, c.Height));
        // A control that shows its picture alone has its caption as its name only.
        EXPECT_EQ(control->text(), c.PictureOnly ? QString() : QString::fromUtf8(c.Caption));
        // In a button's text Qt reads an ampersand as the mark of a shortcut letter, so none may
        // reach a control from the table.
        EXPECT_FALSE(control->text().contains('&'));
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.Hint));
        EXPECT_EQ(control->isEnabled(), c.Enabled);
        EXPECT_EQ(control->isChecked(), c.Checked);
        // The size hint is the width the control would like for its caption in the current font.
        // If it exceeds the real width, the fixed layout cuts the text off. A picture-only control
        // has no text to cut.
        if (!c.PictureOnly) {
            EXPECT_LE(control->sizeHint().width(), control->width()) << "the caption is clipped";
        }
        // An auto-default button in a dialog is clicked by Enter when it has the focus, and a
        // default one even without it. The cast yields null for radio buttons and check boxes,
        // which have no such property.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        }
        tabOrder.push_back(control);
    }
    // The focus chain is a ring that also holds widgets that are not in the table, such as the
    // window itself. The inner loop steps over those until it meets a table control, which must be
    // the next row's. It always ends, because the starting control is itself in the ring. The last
    // control has no successor to compare, hence i + 1.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget* next = tabOrder[i]->nextInFocusChain();
        while (std::find(tabOrder.begin(), tabOrder.end(), next) == tabOrder.end()) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, tabOrder[i + 1]) << i;
    }

    EXPECT_EQ(Form1.windowTitle(), QStringLiteral("Fourmend"));
    EXPECT_EQ(Form1.size(), QSize(FormClientWidth, FormClientHeight));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(Form1.minimumSize(), Form1.maximumSize());
    const Qt::WindowFlags flags = Form1.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form1.toolTip().isEmpty());
    // QFont::family gives the family that was asked for, not the face the system found to draw
    // with, so this holds even where that font is not installed.
    EXPECT_EQ(Form1.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_LE(Form1.font().pixelSize(), 11);
    EXPECT_FALSE(Form1.windowIcon().pixmap(32, 32).isNull());

    // The About picture: one image when enabled, another when disabled, with see-through corners.
    const QIcon picture = Control<QPushButton>(Form1, "BitBtn1")->icon();
    // Both states are fetched at the same size, so that the comparison below is about their
    // content and not about their dimensions.
    const QImage enabled = picture.pixmap(18, 18, QIcon::Normal).toImage();
    const QImage disabled = picture.pixmap(18, 18, QIcon::Disabled).toImage();
    EXPECT_EQ(enabled.size(), QSize(18, 18));
    EXPECT_NE(enabled, disabled);
    // Row 17 is the last of 18, so this is the bottom left corner of the enabled image; the next
    // check takes the top left corner of the disabled one. Alpha 0 means fully see-through.
    EXPECT_EQ(qAlpha(enabled.pixel(0, 17)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);
}

// The icon must hold a drawing of its own for each scale. An enlarged smaller drawing would have
// the right size but wrong pixels, so the test compares pixel by pixel with the resource file.
TEST_F(WindowTest, TheAboutPictureIsDrawnForEachScaleNotEnlarged) {
    const QIcon icon = Control<QPushButton>(Form1, "BitBtn1")->icon();
    const struct {
        qreal Scale;
        const char* Drawing;
    } cases[] = {{1.0, ":/about.png"}, {1.5, ":/about-150.png"}, {2.0, ":/about-200.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scale);
        const QImage drawing(QString::fromLatin1(c.Drawing));
        // The button shows the picture at 18 logical pixels, which gives sides of 18, 27 and 36
        // device pixels for the three scales. A drawing holds two such squares side by side, so
        // the one for 1.5 must measure 54 by 27.
        const int side = qRound(18 * c.Scale);
        ASSERT_EQ(drawing.size(), QSize(2 * side, side));
        // The bottom left pixel of the drawing sets the colour that counts as background in both
        // halves.
        const QRgb background = drawing.pixel(0, side - 1);
        // Each state's image is its half of the drawing, pixel for pixel, the background left out.
        for (const auto& [mode, half] : {std::pair{QIcon::Normal, 0}, {QIcon::Disabled, 1}}) {
            // Size and scale are passed separately: 18 by 18 at scale 1.5 asks for an image of 27
            // by 27 device pixels, as the assertion below expects.
            const QImage shown = icon.pixmap(QSize(18, 18), c.Scale, mode).toImage();
            ASSERT_EQ(shown.size(), QSize(side, side)) << mode;
            int differing = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    // The second half starts at x = side. At scale 2.0 the disabled image's first
                    // column is therefore column 36 of the drawing.
                    const QRgb drawn = drawing.pixel(half * side + x, y);
                    const QRgb pixel = shown.pixel(x, y);
                    // A background pixel must have become fully transparent, whatever colour it
                    // still carries. Any other pixel must be fully opaque and keep its colour
                    // exactly, so smoothing or half-transparent edges count as differences.
                    const bool same = drawn == background
                                          ? qAlpha(pixel) == 0
                                          : qAlpha(pixel) == 255 && qRgb(qRed(pixel), qGreen(pixel),
                                                                         qBlue(pixel)) == drawn;
                    // Differences are counted rather than reported one by one, since a wrong image
                    // at scale 2.0 could otherwise give 1296 failures.
                    differing += same ? 0 : 1;
                }
            }
            EXPECT_EQ(differing, 0) << mode;
        }
    }
}

TEST_F(WindowTest, AboutBoxShowsTheSevenLines) {
    TShownBox about;
    Answerer.Then(RecordAndClose(about));
    Control<QPushButton>(Form1, "BitBtn1")->click();

    EXPECT_EQ(about.Title, QStringLiteral("Fourmend"));
    EXPECT_EQ(about.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(about.Buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(about.Text, ShownText(AboutText(English)));
    // The pitch of the face really used matters here, because main offers only fonts where a
    // generic sans-serif request ends in a fixed-pitch face.
    EXPECT_FALSE(about.TextFixedPitch) << about.TextFamily.toStdString();
    const QStringList lines = QString::fromLatin1(AboutText(English)).split(QStringLiteral("\r\n"));
    // This must stop the test when it fails, as the checks below index lines up to number 6.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].contains("Fourmend") && lines[0].contains("Version 1.0") &&
                lines[0].contains("Dec 2000"));
    EXPECT_EQ(lines[2], "The DivX-Low-Codec uses to write 'DIV3' as video mode in directly "
                        "captured files, but 'div3' in new compressed ones. So VirtualDub thinks "
                        "these are two different video formats and won't join them.");
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_TRUE(lines[4].startsWith("If you still have not understood the sense of this program: "
                                    "DivX is a high-compressing video-codec which you can use for "
                                    "'recording' video from a tv-card to your harddisk. "));
    EXPECT_EQ(lines[6], "And this program enables VirtualDub to join two DivX-files by changing "
                        "every 'div3' into 'DIV3' or the other way round.");
}

// One window goes through a whole session: files are chosen, a run changes one of them, a second
// run finds nothing left to do, and a cancelled dialog clears the selection. The steps build on
// each other, so their order matters.
TEST_F(WindowTest, AWholeSessionOnRealFiles) {
    // The three codes cover three outcomes of a run to DIV3: already right, to be changed, and
    // neither of the two known codes.
    const std::vector<std::pair<QString, std::string>> files = {
        {"a.avi", "DIV3"}, {"b.avi", "div3"}, {"c.avi", "XVID"}};
    std::vector<std::vector<std::uint8_t>> before;
    for (const auto& [name, code] : files) {
        // The bytes are kept so that each file can later be compared whole, which shows that
        // nothing but the code was changed.
        before.push_back(AviBytes(code));
        WriteFile(Dir.File(name.toStdString()), before.back());
        SetModificationTime(Dir.File(name.toStdString()), LocalTime(2020, 3, 14, 21, 5, 41));
    }

    ChooseInDialog(QString::fromStdString(Dir.Path()), {"a.avi", "b.avi", "c.avi"});
    EXPECT_EQ(Form1.Selection(),
              (std::vector<std::string>{Dir.File("a.avi"), Dir.File("b.avi"), Dir.File("c.avi")}));
    EXPECT_EQ(Form1.Dates().Entries().size(), 3u);
    EXPECT_TRUE(Control<QPushButton>(Form1, "Button2")->isEnabled());
    EXPECT_TRUE(Form1.isEnabled());

    // With this box ticked, a run puts the noted date back on a file it has written. The check of
    // b.avi's modification time further down depends on it.
    Control<QCheckBox>(Form1, "CheckBox1")->setChecked(true);
    const TShownBox report = Run();
    EXPECT_EQ(report.Title, QStringLiteral("Fourmend"));
    EXPECT_EQ(report.Icon, QMessageBox::NoIcon);
    EXPECT_TRUE(report.ParentEnabled);
    EXPECT_FALSE(report.TextFixedPitch) << report.TextFamily.toStdString();
    // The counts follow from the codes: a.avi is the one captured file, b.avi the one new
    // compressed file, and c.avi counts in neither group but as no valid file.
    EXPECT_EQ(report.Text,
              "Before processing there were 1 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n1 files already had the right format.\n"
              "1 files were no valid div3-files.\n");
    // Only b.avi is expected to differ from what was written at the start, and only in its code.
    // The other two must match their original bytes.
    before[1] = WithCode(before[1], "DIV3");
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(ReadFile(Dir.File(files[i].first.toStdString())), before[i]) << i;
    }
    EXPECT_EQ(StatOf(Dir.File("b.avi")).st_mtim.tv_sec, LocalTime(2020, 3, 14, 21, 5, 41));

    // The second run uses the same selection without choosing again. Now b.avi counts as captured
    // too, giving 2 and 0, and nothing is left to process.
    EXPECT_EQ(Run().Text,
              "Before processing there were 2 'captured' files and 0 'new compressed' files.\n"
              "0 files were processed correctly.\n2 files already had the right format.\n"
              "1 files were no valid div3-files.\n");
    EXPECT_TRUE(Control<QPushButton>(Form1, "Button2")->isEnabled());

    // Cancelling empties the selection and disables the run button, yet the three noted dates stay
    // in the list.
    CancelDialog();
    EXPECT_FALSE(Control<QPushButton>(Form1, "Button2")->isEnabled());
    EXPECT_TRUE(Form1.Selection().empty());
    EXPECT_EQ(Form1.Dates().Entries().size(), 3u);
}

// The second write fails as if the disk were full, which must stop the run. The report of the
// progress so far comes first and the error box after it.
TEST(WindowRunStopped, ShowsTheReportThenTheErrorBox) {
    TTempDir dir;
    for (const char* name : {"a.avi", "b.avi", "c.avi"}) {
        WriteFile(dir.File(name), AviBytes("div3"));
    }
    TPosixFileServices real;
    // The arguments pick the call that fails: the second WriteAt raises the disk-full error, while
    // the rest reaches the real services. Each changed file takes one write, so the second write
    // belongs to b.avi.
    TFaultyFileServices faulty(real, TCall::WriteAt, 2, TFileError::FromTable(ecDiskFull));
    TForm1 form(faulty, English);
    // One file after another, so that the second write is the second file's.
    form.SetJobs(1);
    TModalAnswerer answerer;

    ASSERT_TRUE(DropFiles(form, {dir.File("a.avi"), dir.File("b.avi"), dir.File("c.avi")}));

    TShownBox report;
    TShownBox error;
    // Answers are used in the order they are queued, so these two lines also fix the expected
    // order of the boxes.
    answerer.Then(RecordAndClose(report));
    answerer.Then(RecordAndClose(error));
    form.findChild<QPushButton*>("Button2")->click();

    EXPECT_EQ(report.Text, "An unexpected error occurred while processing.Till this error there "
                           "was the following progress:\n1 files were processed correctly.\n");
    // The details end with the file the run stopped at; the file after it was never reached.
    EXPECT_EQ(report.Details, "a.avi: div3 -> DIV3\nb.avi: stopped: Disk full");
    EXPECT_TRUE(report.ParentEnabled);
    EXPECT_EQ(error.Title, QStringLiteral("Fourmend"));
    EXPECT_EQ(error.Icon, QMessageBox::Critical);
    EXPECT_EQ(error.Text, QStringLiteral("Disk full."));
    EXPECT_TRUE(error.ParentEnabled);
    // After an error the window must be usable again, with the selection kept, so that the user
    // can try the run once more.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("Button2")->isEnabled());
    EXPECT_EQ(CodeAt(dir.File("a.avi")), "DIV3");
    // The failed write left b.avi with its old code. The file c.avi keeps its code for another
    // reason: the run ended before reaching it.
    EXPECT_EQ(CodeAt(dir.File("b.avi")), "div3");
    EXPECT_EQ(CodeAt(dir.File("c.avi")), "div3");
}

// Six files meet six different fates in one run. They are chosen out of alphabetical order, so the
// details can only match if they follow the order of the selection.
TEST_F(WindowTest, TheReportsDetailsTellWhatBecameOfEachFile) {
    for (const auto& [name, code] :
         std::vector<std::pair<std::string, std::string>>{{"a.avi", "DIV3"},
                                                          {"b.avi", "div3"},
                                                          {"c.avi", "XVID"},
                                                          {"d.avi", "div3"},
                                                          {"e.avi", "div3"}}) {
        WriteFile(Dir.File(name), AviBytes(code));
    }
    // This file is only 50 bytes long, too short to reach the place of the code, and the details
    // have to say so.
    WriteFile(Dir.File("f.avi"), AviBytes("div3", 50));
    // Mode 0444 makes the file read-only. CheckBox2 is not ticked here, so the run has to skip the
    // file.
    ASSERT_EQ(::chmod(Dir.File("d.avi").c_str(), 0444), 0);

    ChooseInDialog(QString::fromStdString(Dir.Path()),
                   {"e.avi", "c.avi", "a.avi", "f.avi", "d.avi", "b.avi"});
    // The file is removed after it was chosen and before the run, so the selection succeeds and
    // the failure comes when the run tries to open it.
    ASSERT_EQ(::unlink(Dir.File("e.avi").c_str()), 0);
    const TShownBox report = Run();

    EXPECT_EQ(report.Title, QStringLiteral("Fourmend"));
    // The first line counts only a.avi and b.avi: the skipped, missing, foreign and short files
    // add nothing to it. The two files that are not valid are c.avi and f.avi.
    EXPECT_EQ(report.Text,
              "Before processing there were 1 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n1 files already had the right format.\n"
              "1 files could not be opened.\n2 files were no valid div3-files.\n"
              "1 files were of read-only and have not been processed.");
    EXPECT_EQ(report.Buttons, (QStringList{"OK", "Show Details..."}));
    EXPECT_EQ(report.Details, "e.avi: cannot open: File not found\n"
                              "c.avi: XVID, not a DIV3/div3 file\n"
                              "a.avi: DIV3, already right\n"
                              "f.avi: too short to hold a code (50 bytes), not a DIV3/div3 file\n"
                              "d.avi: read-only, skipped\n"
                              "b.avi: div3 -> DIV3");
}

// Presses Ctrl and `key` on `widget`, as the keyboard would with the widget focused.
void PressCtrl(QWidget* widget, Qt::Key key) {
    // sendEvent delivers at once and returns when the widget has handled the event, so a caller
    // can read the clipboard straight after. It also bypasses the window system, so the widget
    // need not really have the focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &release);
}

TEST_F(WindowTest, CtrlCCopiesTheReportOrTheDetailsLinesChosen) {
    for (const char* name : {"a.avi", "b.avi", "c.avi"}) {
        // The middle file gets a different code so that its line in the details differs from its
        // neighbours, which makes a wrong choice of lines visible.
        WriteFile(Dir.File(name), AviBytes(name[0] == 'b' ? "XVID" : "div3"));
    }
    ChooseInDialog(QString::fromStdString(Dir.Path()), {"a.avi", "b.avi", "c.avi"});
    QClipboard* clipboard = QGuiApplication::clipboard();
    // This marker text is put back before steps whose result could otherwise be mistaken for what
    // an earlier copy had left on the clipboard.
    clipboard->setText(QStringLiteral("before"));

    // What the clipboard held after each step.
    QString report;
    QString twoLines;
    QString allLines;
    QString selectionWithoutFocus;
    QString nothingChosen;
    // The lambda captures by reference and runs inside the click on Button2 below, while all these
    // locals are alive. The results are compared only after the box has closed, so that a mismatch
    // cannot leave it open.
    Answerer.Then([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        QWidget* ok = box->button(QMessageBox::Ok);
        // The button has no use for Ctrl+C, so the key event travels up to the message box, which
        // copies the report.
        PressCtrl(ok, Qt::Key_C);
        report = clipboard->text();

        // The button that opens the details is the last in the box's list. It has to be clicked
        // before the text field can be visible.
        QAbstractButton* show = box->buttons().back();
        show->click();
        auto* details = box->findChild<QTextEdit*>();
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(details->isVisible());
        clipboard->setText(QStringLiteral("before"));
        // No text is selected yet, so this copy must leave the marker on the clipboard.
        PressCtrl(details, Qt::Key_C);
        nothingChosen = clipboard->text();

        // The second and third lines chosen, whole.
        QTextCursor cursor(details->document());
        // The cursor starts at the first line. The first move goes to the start of line two
        // without selecting. The next two keep the anchor there, passing the start of line three
        // and stopping at its end, so both lines are selected without a trailing line break.
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        details->setTextCursor(cursor);
        PressCtrl(details, Qt::Key_C);
        twoLines = clipboard->text();
        // Chosen with the mouse, which leaves the focus where it was.
        clipboard->setText(QStringLiteral("before"));
        // The key goes to the OK button, but the details hold a selection, and that selection is
        // what must be copied instead of the report.
        PressCtrl(ok, Qt::Key_C);
        selectionWithoutFocus = clipboard->text();

        PressCtrl(details, Qt::Key_A);
        PressCtrl(details, Qt::Key_C);
        allLines = clipboard->text();
        // Closing the box is what lets the click on Button2 return.
        qobject_cast<QAbstractButton*>(ok)->click();
    });
    Control<QPushButton>(Form1, "Button2")->click();
    ASSERT_TRUE(Answerer.AllAnswered());

    // The report alone, as the box shows it: the title is always the program's name, and the
    // details, however many lines, have a copy of their own.
    EXPECT_EQ(report.toStdString(),
              "Before processing there were 0 'captured' files and 2 'new compressed' files.\n"
              "2 files were processed correctly.\n1 files were no valid div3-files.\n");
    EXPECT_EQ(nothingChosen.toStdString(), "before");
    EXPECT_EQ(twoLines.toStdString(), "b.avi: XVID, not a DIV3/div3 file\nc.avi: div3 -> DIV3");
    EXPECT_EQ(selectionWithoutFocus, twoLines);
    EXPECT_EQ(allLines.toStdString(), "a.avi: div3 -> DIV3\nb.avi: XVID, not a DIV3/div3 file\n"
                                      "c.avi: div3 -> DIV3");
}

// A name too long for its outcome to show beside it loses its middle in the details, but every
// copy of them holds it whole: Ctrl+C of all lines, of part of a line, and the context menu's Copy.
TEST_F(WindowTest, ACopyOfTheDetailsHoldsLongNamesWhole) {
    // At 53 characters, this name is too long to be shown whole beside its outcome, while a.avi is
    // short enough to stay as it is.
    const std::string longName = "the summer holidays at the lake, evening, part 01.avi";
    WriteFile(Dir.File("a.avi"), AviBytes("div3"));
    WriteFile(Dir.File(longName), AviBytes("div3"));
    ChooseInDialog(QString::fromStdString(Dir.Path()), {"a.avi", QString::fromStdString(longName)});
    QClipboard* clipboard = QGuiApplication::clipboard();

    QString shown;
    QString allLines;
    QString fromTheDots;
    QString fromTheMenu;
    Answerer.Then([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        box->buttons().back()->click();
        auto* details = box->findChild<QTextEdit*>();
        ASSERT_NE(details, nullptr);
        // This is the text as displayed, with the dots in it. The copies taken below must differ
        // from it.
        shown = details->toPlainText();

        PressCtrl(details, Qt::Key_A);
        PressCtrl(details, Qt::Key_C);
        allLines = clipboard->text();

        // From within the dots to the end of the second line.
        const QTextBlock second = details->document()->lastBlock();
        QTextCursor cursor(second);
        // The visible start "the summer holi" has 15 characters, so the dots begin at index 15 and
        // the cursor goes to index 16 of the line, after the first dot. The block's position is
        // added because the cursor counts from the start of the document.
        const auto dots = static_cast<int>(second.text().indexOf(QStringLiteral("...")));
        cursor.setPosition(second.position() + dots + 1);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        details->setTextCursor(cursor);
        PressCtrl(details, Qt::Key_C);
        fromTheDots = clipboard->text();

        // Without the marker, a menu entry that did nothing would pass, as the clipboard still
        // holds the same text from Ctrl+C.
        clipboard->setText(QStringLiteral("before"));
        // The event is marked as coming from the keyboard and needs both a position in the widget
        // and the same point on the screen, where the menu opens.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  details->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(details, &menuKey);
        // The menu opens without blocking, so it can be picked up here as the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The entry is found by its object name, which does not depend on the language of its
        // label.
        auto* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        ASSERT_NE(copy, nullptr);
        copy->trigger();
        fromTheMenu = clipboard->text();
        // Triggering the entry from code does not close the menu, so it is closed here before the
        // box beneath it.
        menu->close();
        qobject_cast<QAbstractButton*>(box->button(QMessageBox::Ok))->click();
    });
    Control<QPushButton>(Form1, "Button2")->click();
    ASSERT_TRUE(Answerer.AllAnswered());

    EXPECT_EQ(
        shown.toStdString(),
        "a.avi: div3 -> DIV3\nthe summer holi...the lake, evening, part 01.avi: div3 -> DIV3");
    EXPECT_EQ(allLines.toStdString(), "a.avi: div3 -> DIV3\n" + longName + ": div3 -> DIV3");
    // The dots stand for the hidden part "days at ". A selection that starts anywhere inside them
    // brings back all of that part, though one dot lay before the cursor.
    EXPECT_EQ(fromTheDots.toStdString(), "days at the lake, evening, part 01.avi: div3 -> DIV3");
    EXPECT_EQ(fromTheMenu, fromTheDots);
}

// The cursor is sampled from inside the file services: each call the window makes records the
// shape at that moment, which shows the state during the work and not just before and after it.
TEST_F(WindowTest, TheCursorShowsBusyWhileACommandWorks) {
    for (const char* name : {"a.avi", "b.avi"}) {
        WriteFile(Dir.File(name), AviBytes("div3"));
    }
    // Built without a call to fail, this wrapper only passes calls on and announces them through
    // OnCall.
    TFaultyFileServices watched(Services);
    TForm1 form(watched, English);
    std::vector<std::optional<Qt::CursorShape>> whileWorking;
    watched.OnCall = [&](TCall) { whileWorking.push_back(OverrideCursor()); };
    // The test for emptiness is needed because all_of is true for an empty list, so a command that
    // made no calls at all would pass unseen.
    const auto allBusy = [&] {
        return !whileWorking.empty() &&
               std::all_of(whileWorking.begin(), whileWorking.end(),
                           [](const auto& shape) { return shape == Qt::WaitCursor; });
    };

    ASSERT_TRUE(DropFiles(form, {Dir.File("a.avi"), Dir.File("b.avi")}));
    EXPECT_TRUE(allBusy()) << "noting the dates";
    EXPECT_EQ(OverrideCursor(), std::nullopt);

    // The samples from the drop are dropped, so that the next check speaks for the run alone.
    whileWorking.clear();
    Control<QCheckBox>(form, "CheckBox1")->setChecked(true);
    // The starting value is a shape that nothing here sets, so the check for "no override" fails
    // if the answer never ran.
    std::optional<Qt::CursorShape> overReport = Qt::BlankCursor;
    TShownBox report;
    Answerer.Then([&](QWidget* box) {
        overReport = OverrideCursor();
        // RecordAndClose returns an answer, which is called on the spot. The cursor has to be read
        // before that, while the box is still open.
        RecordAndClose(report)(box);
    });
    Control<QPushButton>(form, "Button2")->click();
    EXPECT_TRUE(Answerer.AllAnswered());
    EXPECT_TRUE(allBusy()) << "running";
    EXPECT_EQ(overReport, std::nullopt);
    EXPECT_EQ(OverrideCursor(), std::nullopt);
}

// Only a confirmed choice may move the folder the dialog opens in. Browsing elsewhere and
// cancelling must leave it alone.
TEST_F(WindowTest, TheDialogReopensInTheFolderOfTheLastConfirmedSelection) {
    const std::string first = Dir.File("first");
    const std::string second = Dir.File("second");
    for (const auto& folder : {first, second}) {
        std::filesystem::create_directory(folder);
        WriteFile(folder + "/a.avi", AviBytes("div3"));
    }
    QString openedIn;
    // Each call queues an answer that notes where the dialog opened, moves it to another folder
    // and cancels. Its effect on the start folder shows only at the next opening, so the calls
    // come in pairs.
    const auto wanderAndCancel = [&](const std::string& elsewhere) {
        Answerer.Then([&openedIn, elsewhere](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            openedIn = dialog->directory().absolutePath();
            dialog->setDirectory(QString::fromStdString(elsewhere));
            dialog->reject();
        });
        Control<QPushButton>(Form1, "Button1")->click();
        EXPECT_TRUE(Answerer.AllAnswered());
    };

    ChooseInDialog(QString::fromStdString(first), {"a.avi"});
    wanderAndCancel(second);
    EXPECT_EQ(openedIn, QString::fromStdString(first));
    wanderAndCancel(Dir.Path());
    EXPECT_EQ(openedIn, QString::fromStdString(first)) << "a cancelled dialog moves nothing";

    ChooseInDialog(QString::fromStdString(second), {"a.avi"});
    // This opening shows that the confirmed choice in the second folder has replaced the first one
    // as the start.
    wanderAndCancel(first);
    EXPECT_EQ(openedIn, QString::fromStdString(second));
    // No folder is given, so the name is looked up where the dialog opened. Both folders hold an
    // a.avi, and the selected path tells which of them it was, even after the dialog had wandered
    // to the first folder and been cancelled.
    ChooseInDialog({}, {"a.avi"});
    EXPECT_EQ(Form1.Selection(), std::vector<std::string>{second + "/a.avi"});
}

TEST_F(WindowTest, TheDialogShowsARecordingsDetailsInFull) {
    const std::string recording = Dir.File("recording 2026-12-15 part 3.avi");
    WriteFile(recording, AviBytes("div3"));
    // Truncating to a larger size extends the file without writing data: 3 shifted by 30 bits is
    // 3,221,225,472 bytes, or 3 GiB, which gives the size column a realistic width. The cast
    // matters, since the shift would overflow a 32-bit int.
    ASSERT_EQ(::truncate(recording.c_str(), off_t(3) << 30), 0);

    Answerer.Then([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        // A failed ASSERT leaves the lambda early. The guard still rejects the dialog then;
        // otherwise it would stay open and the click on Button1 would not return.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        dialog->setDirectory(QString::fromStdString(Dir.Path()));
        // The view is held as QAbstractItemView because sizeHintForColumn is public there but
        // protected in QTreeView, where it is overridden.
        QAbstractItemView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The dialog's model reads the folder and the files' details in the background.
        const auto cell = [&](int column) {
            return view->model()->index(0, column, view->rootIndex()).data().toString();
        };
        QElapsedTimer waited;
        waited.start();
        // Column 3 is the date. The loop runs the event loop in slices of up to 20 ms so that the
        // background results can arrive, and gives up after ten seconds so that a failure cannot
        // hang the tests.
        while (cell(3).isEmpty() && waited.elapsed() < 10'000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(cell(0), QStringLiteral("recording 2026-12-15 part 3.avi"));
        // The pointer was found as a QTreeView above, so the static cast back is valid.
        const QHeaderView* header = static_cast<QTreeView*>(view)->header();
        for (int column = 0; column < 4; ++column) {
            // A section narrower than the hint for its column would show the entry shortened with
            // dots.
            EXPECT_LE(view->sizeHintForColumn(column), header->sectionSize(column))
                << cell(column).toStdString();
        }
        // The four columns may each be wide enough and still not fit together, so their sum is
        // compared with the visible width as well.
        EXPECT_LE(header->length(), view->viewport()->width()) << "the date is scrolled off";
    });
    Control<QPushButton>(Form1, "Button1")->click();
    EXPECT_TRUE(Answerer.AllAnswered());
}

TEST(WindowSettings, TheFileDialogLeavesNothingBehind) {
    const QString userSettings = QSettings(QSettings::UserScope, "QtProject").fileName();
    // A file left by an earlier test would spoil the check at the end. The path lies in the
    // temporary configuration folder that main sets, not in the user's own.
    QFile::remove(userSettings);
    TTempDir dir;
    WriteFile(dir.File("a.avi"), AviBytes("div3"));
    QString transientSettings;
    {
        // While this object lives, Qt's user settings go to a path of its own. The window is built
        // after it and therefore destroyed before it, so nothing the dialog saves on closing can
        // miss the redirection. The inner block ends its life before the checks below.
        const TTransientQtSettings transient;
        transientSettings = QSettings(QSettings::UserScope, "QtProject").fileName();
        EXPECT_NE(transientSettings.toStdString(), userSettings.toStdString());
        TPosixFileServices services;
        TForm1 form(services, English);
        TModalAnswerer answerer;
        answerer.Then(ChooseFiles(QString::fromStdString(dir.Path()), {"a.avi"}));
        form.findChild<QPushButton*>("Button1")->click();
        ASSERT_EQ(form.Selection(), std::vector<std::string>{dir.File("a.avi")});
    }
    EXPECT_FALSE(QFileInfo::exists(userSettings));
    // The whole folder must be gone, not just the settings file in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(transientSettings).absolutePath()));
    EXPECT_EQ(QSettings(QSettings::UserScope, "QtProject").fileName().toStdString(),
              userSettings.toStdString());
}

TEST_F(WindowTest, DroppedFilesBecomeTheSelection) {
    WriteFile(Dir.File("dropped.avi"), AviBytes("div3"));
    SetModificationTime(Dir.File("dropped.avi"), LocalTime(2022, 5, 6, 7, 8, 10));
    ASSERT_TRUE(DropFiles(Form1, {Dir.File("dropped.avi")}));

    EXPECT_EQ(Form1.Selection(), std::vector<std::string>{Dir.File("dropped.avi")});
    ASSERT_EQ(Form1.Dates().Entries().size(), 1u);
    const auto& dropped = Form1.Dates().Entries().front().Noted;
    ASSERT_TRUE(dropped);
    // The second member is 0 because the time was set in whole seconds.
    EXPECT_EQ(dropped->LastWrite, (TFileTime{LocalTime(2022, 5, 6, 7, 8, 10), 0}));
    // The noted identity is the file's inode number, which stays the same for a file whatever name
    // leads to it.
    EXPECT_EQ(dropped->Identity.Index, StatOf(Dir.File("dropped.avi")).st_ino);
    EXPECT_TRUE(Control<QPushButton>(Form1, "Button2")->isEnabled());

    // A web address names no local file, so the window must turn the drag away while the pointer
    // is still over it.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.avi"))});
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    // The event starts out as refused, so it can only end up accepted if a handler says so.
    refused.setAccepted(false);
    // The event is sent to the QWindow, as the platform would do it, and Qt passes it on to the
    // widgets from there.
    QApplication::sendEvent(Form1.windowHandle(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// A name in Latin-1 is not valid UTF-8; dropped twice, the file is still one file.
TEST_F(WindowTest, ADroppedNameIsTakenByteForByte) {
    const std::string path = Dir.File("bad\xFF\xFE.avi");
    WriteFile(path, AviBytes("div3"));

    ASSERT_TRUE(DropFiles(Form1, {path, path}));
    // The selection keeps both entries as they were dropped. The duplicate is dealt with in the
    // run, where the counts below speak of one file.
    EXPECT_EQ(Form1.Selection(), (std::vector<std::string>{path, path}));
    EXPECT_TRUE(Form1.Dates().Entries().front().Noted.has_value());

    EXPECT_EQ(Run().Text,
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n");
    EXPECT_EQ(CodeAt(path), "DIV3");
}

// An answer to the save dialog that types `name` into it, as a user does, and saves.
TModalAnswerer::TAnswer TypeSaveName(const QString& name, QString& title, QString& folder) {
    // The name is copied, but title and folder are references that are filled when the dialog
    // opens, so the caller's variables must live until then.
    return [=, &title, &folder](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // Clicked once the answer has returned: the dialog's question whether to replace the
        // file waits in a loop of its own, which the next answer is to close.
        QAbstractButton* save =
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        QTimer::singleShot(0, save, &QAbstractButton::click);
    };
}

// Join... in the report box of a set that agrees: the save dialog, which opens in the pieces'
// folder, adds ".avi" and asks before it replaces a file; the progress dialog names the piece at
// hand and its Cancel stops the join; the join's report closes it. The stand-in join reports what
// it was asked, and holds in the second piece until cancelled or released.
TEST(WindowJoin, TheReportsJoinButtonSavesShowsProgressAndReports) {
    // The cancelled case has no file to replace and so one answer fewer. Both cases otherwise take
    // the same path up to the moment the progress is sampled.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "joined");
        TTempDir dir;
        std::vector<std::string> pieces;
        for (const char* name : {"part 1.avi", "part 2.avi", "part 3.avi"}) {
            pieces.push_back(dir.File(name));
            WriteFile(pieces.back(), AviBytes("div3"));
        }
        // A file of the name the user gives, which the dialog asks to replace.
        if (!cancel) {
            WriteFile(dir.File("whole.avi"), AviBytes("XVID"));
        }
        TPosixFileServices services;
        TStandInJoin join;
        join.HoldInSecondPiece = true;
        TForm1 form(services, English, {}, join.Functions());
        TModalAnswerer answerer;
        form.show();
        ASSERT_TRUE(DropFiles(form, pieces));

        TShownBox report;
        QString saveTitle;
        QString saveFolder;
        TShownBox replace;
        TShownBox joined;
        // The answers are queued in the order the windows appear: the report, the save dialog, the
        // question about replacing if there is one, and the join's own report. The progress dialog
        // is not among them; the timer below deals with it.
        answerer.Then([&report](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                report.Buttons.append(button->text());
            }
            auto* joinButton = box->findChild<QPushButton*>(QStringLiteral("JoinButton"));
            ASSERT_NE(joinButton, nullptr);
            joinButton->click();
        });
        answerer.Then(TypeSaveName(QStringLiteral("whole"), saveTitle, saveFolder));
        if (!cancel) {
            answerer.Then([&replace](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr);
                replace.Text = box->text();
                box->button(QMessageBox::Yes)->click();
            });
        }
        answerer.Then(RecordAndClose(joined));
        QString label;
        int value = -1;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            auto* dialog = form.findChild<QProgressDialog*>();
            if (dialog == nullptr || !dialog->isVisible() || !join.Holding || !label.isEmpty()) {
                return;
            }
            label = dialog->labelText();
            value = dialog->value();
            if (cancel) {
                dialog->findChild<QPushButton*>()->click();
            } else {
                join.Released = true;
            }
        });
        sampler.start(10);
        form.findChild<QPushButton*>("Button2")->click();

        EXPECT_TRUE(answerer.AllAnswered());
        EXPECT_EQ(report.Buttons, (QStringList{"OK", "Join...", "Show Details..."}));
        EXPECT_EQ(saveTitle, QStringLiteral("Save the Joined File As"));
        EXPECT_EQ(saveFolder.toStdString(), dir.Path());
        if (!cancel) {
            EXPECT_TRUE(replace.Text.contains(QStringLiteral("whole.avi")))
                << replace.Text.toStdString();
        }
        EXPECT_EQ(label, QStringLiteral("Joining piece 2 of 3\npart 2.avi"));
        // With one of three equal pieces finished, the bar stands at a third of its range.
        EXPECT_EQ(value, ProgressBarRange / 3);
        EXPECT_EQ(join.Pieces, pieces);
        // The user typed "whole", so the suffix must have been added before the join was called.
        EXPECT_EQ(join.Output, dir.File("whole.avi"));
        EXPECT_EQ(join.Options.Code, CapturedCode);
        // Leave to replace a file is passed on only if the dialog's question was answered with
        // yes. In the cancelled case no such file exists and no question is asked, so the flag
        // must be false.
        EXPECT_EQ(join.Options.ReplaceOutput, !cancel) << "only what the dialog confirmed";
        const TJoinOutcomeKind ended =
            cancel ? TJoinOutcomeKind::joInterrupted : TJoinOutcomeKind::joJoined;
        EXPECT_EQ(join.Ended, ended);
        EXPECT_EQ(joined.Text.toStdString(), TStandInJoin::ReportText(ended, "whole.avi"));
        EXPECT_EQ(joined.Icon, QMessageBox::NoIcon);
        // The dialog must have been destroyed, not just hidden; a hidden one would still be found
        // as a child.
        EXPECT_EQ(form.findChild<QProgressDialog*>(), nullptr);
        EXPECT_TRUE(form.isEnabled());
    }
}

// The program's own join, through the window: indexed pieces become the file the dialog named,
// with the run's code, and the report gives its size and frames; pieces without an index are
// refused in the error box, and nothing is written.
TEST(WindowJoin, JoinsRealPiecesOrRefusesThemInTheErrorBox) {
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "indexed" : "without an index");
        TTempDir dir;
        const std::vector<std::string> pieces = {dir.File("a.avi"), dir.File("b.avi")};
        const TPieceIndexKind index =
            indexed ? TPieceIndexKind::ikRelative : TPieceIndexKind::ikNone;
        // The two pieces hold 6 and 8 frames, which is where the 14 frames in the expected report
        // come from.
        WriteFile(pieces[0], AviPieceBytes({.Chunks = FrameChunks(6, 40, 5), .Index = index}));
        // This piece starts with the other code. The run changes it before the join, so the pieces
        // agree by the time they are joined.
        WriteFile(pieces[1],
                  AviPieceBytes({.Code = "div3", .Chunks = FrameChunks(8, 40, 5), .Index = index}));
        TPosixFileServices services;
        TForm1 form(services, English, {}, {.Join = JoinPieces, .Report = JoinReport});
        TModalAnswerer answerer;
        form.show();
        ASSERT_TRUE(DropFiles(form, pieces));

        QString title;
        QString folder;
        TShownBox shown;
        answerer.Then([](QWidget* widget) {
            auto* button = widget->findChild<QPushButton*>(QStringLiteral("JoinButton"));
            ASSERT_NE(button, nullptr);
            button->click();
        });
        answerer.Then(TypeSaveName(QStringLiteral("whole.avi"), title, folder));
        answerer.Then(RecordAndClose(shown));
        form.findChild<QPushButton*>("Button2")->click();

        EXPECT_TRUE(answerer.AllAnswered());
        const std::string whole = dir.File("whole.avi");
        if (indexed) {
            ASSERT_TRUE(std::filesystem::exists(whole));
            EXPECT_EQ(shown.Icon, QMessageBox::NoIcon);
            // The size in the report is compared with that of the file on disk, not with a fixed
            // number, so the test does not depend on the layout the join writes.
            EXPECT_TRUE(shown.Text.startsWith(QStringLiteral("whole.avi: %1 bytes, 14 frames, ")
                                                  .arg(std::filesystem::file_size(whole))))
                << shown.Text.toStdString();
            EXPECT_EQ(CodeAt(whole), "DIV3");
        } else {
            EXPECT_FALSE(std::filesystem::exists(whole));
            EXPECT_EQ(shown.Icon, QMessageBox::Critical);
            EXPECT_TRUE(shown.Text.startsWith(QStringLiteral(
                "These pieces will not join, so whole.avi was not written:\na.avi: ")))
                << shown.Text.toStdString();
        }
        // Counting the folder's entries catches temporary files too: two pieces and the joined
        // file make 3, and a refused join must leave just the 2 pieces.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  indexed ? 3 : 2)
            << "a file was left behind";
    }
}

TEST(WindowRestoreFailures, TheReportSaysWhichFilesCouldNotKeepTheirDate) {
    TTempDir dir;
    const std::string path = dir.File("shared.avi");
    WriteFile(path, AviBytes("div3"));
    TPosixFileServices real;
    // The first attempt to set a file's times is denied. Unlike a failed write, this does not stop
    // the run; it only adds a line to the report.
    TFaultyFileServices faulty(real, TCall::SetFileTimes, 1,
                               TFileError::FromTable(ecFileAccessDenied));
    TForm1 form(faulty, English);
    TModalAnswerer answerer;
    ASSERT_TRUE(DropFiles(form, {path}));
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(true);

    TShownBox report;
    answerer.Then(RecordAndClose(report));
    form.findChild<QPushButton*>("Button2")->click();

    EXPECT_EQ(report.Text,
              "Before processing there were 0 'captured' files and 1 'new compressed' files.\n"
              "1 files were processed correctly.\n1 files could not keep their date.\n");
    // The code has been changed all the same, since the date is put back after the write.
    EXPECT_EQ(CodeAt(path), "DIV3");
}

// SIGTERM, as the desktop sends when it logs out, arrives after the first file's code was
// written: that file is finished, with its date and read-only attribute back, the second is not
// touched, and the program ends without a box.
TEST(WindowInterrupted, SigtermDuringARunFinishesTheFileThenEndsTheProgram) {
    // A moment far in the past, which a file written during the test could not get by itself. A
    // date equal to it must have been put back or never touched.
    constexpr time_t OldTime = 1'300'000'000;
    TTempDir dir;
    const std::vector<std::string> paths = {dir.File("a.avi"), dir.File("b.avi")};
    for (const auto& path : paths) {
        WriteFile(path, AviBytes("div3"));
        SetModificationTime(path, OldTime);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    }
    TPosixFileServices real;
    TFaultyFileServices signalling(real);
    // The hook clears itself before raising the signal, so that only the first write is followed
    // by one.
    signalling.AfterWrite = [&signalling] {
        signalling.AfterWrite = nullptr;
        ::raise(SIGTERM);
    };
    // The window is given a function that makes the signal watch, not the watch itself, so it
    // decides when signals are caught and when the old handling returns.
    TForm1 form(signalling, English, [] { return std::make_unique<TSignalInterruption>(); });
    // One file after another, so that the signal comes while the first file is at hand.
    form.SetJobs(1);
    TModalAnswerer answerer;
    form.show();
    ASSERT_TRUE(DropFiles(form, paths));
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    // The files are read-only, and with this box ticked the run processes such files instead of
    // skipping them.
    form.findChild<QCheckBox*>("CheckBox2")->setChecked(true);

    // This answer is here to stay unused: a box that appears would be closed and would use it up,
    // which the check of AllAnswered then reports, instead of blocking the test.
    TShownBox report;
    answerer.Then(RecordAndClose(report));
    form.findChild<QPushButton*>("Button2")->click();

    EXPECT_FALSE(answerer.AllAnswered()) << "a box was shown";
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CodeAt(paths[0]), "DIV3");
    EXPECT_EQ(CodeAt(paths[1]), "div3");
    // Both files must look the same here for different reasons: the first had its date and mode
    // put back, the second was never opened for writing.
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ModeOf(path), 0444u);
        EXPECT_EQ(StatOf(path).st_mtim.tv_sec, OldTime);
    }
    // With a null second argument, sigaction only reports the current handling. It must be the
    // default again, so that a later SIGTERM ends the process in the usual way.
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// The signal watch of a run, which SIGTERM reaches just after the run has asked it for the last
// time, as the run ends.
class TSigtermAfterLastLook final : public TInterruption {
public:
    explicit TSigtermAfterLastLook(int looks) : LooksLeft(looks) {}

    // The answer is taken before the signal is raised, so the look that triggers it still reports
    // nothing. With 2 looks, the first lowers the count to 1 and the second to 0, which raises the
    // signal; later looks make it negative and raise nothing more.
    std::optional<int> Requested() const override {
        const auto requested = Watch.Requested();
        if (--LooksLeft == 0) {
            ::raise(SIGTERM);
        }
        return requested;
    }
    // A signal that came after the last look is still held by the inner watch, and this call is
    // where it comes to light.
    std::optional<int> StopWatching() override { return Watch.StopWatching(); }

private:
    TSignalInterruption Watch;
    // Mutable because Requested is const in the interface but has to count its calls.
    mutable int LooksLeft;
};

// A request to end the program that the run can no longer see still ends it, without a box, as
// one during the run does.
TEST(WindowInterrupted, SigtermAsTheRunEndsStillEndsTheProgram) {
    TTempDir dir;
    const std::string path = dir.File("a.avi");
    WriteFile(path, AviBytes("div3"));
    TPosixFileServices real;
    // The run asks before the file and once more after it.
    TForm1 form(real, English, [] { return std::make_unique<TSigtermAfterLastLook>(2); });
    TModalAnswerer answerer;
    form.show();
    ASSERT_TRUE(DropFiles(form, {path}));

    TShownBox report;
    answerer.Then(RecordAndClose(report));
    form.findChild<QPushButton*>("Button2")->click();

    // As in the test before, the queued answer must remain unused, which shows that not even the
    // run's report came up.
    EXPECT_FALSE(answerer.AllAnswered()) << "a box was shown";
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CodeAt(path), "DIV3");
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

TEST_F(WindowTest, FilesOnTheCommandLineBecomeTheSelectionAsIfDropped) {
    const std::string latin1 = Dir.File("caf\xe9.avi");
    const std::string dashed = Dir.File("-x.avi");
    // One name is not valid UTF-8 and the other begins with a dash, the two kinds that a careless
    // reading of the arguments would damage or take for an option.
    for (const auto& path : {latin1, dashed}) {
        WriteFile(path, AviBytes("div3"));
        SetModificationTime(path, LocalTime(2022, 5, 6, 7, 8, 10));
    }
    // The "--" ends the options, so that "-x.avi" after it is read as a file. The array only
    // points into the strings above, which must stay alive while it is used.
    const std::vector<const char*> argv = {"fourmend", latin1.c_str(), "--", dashed.c_str()};
    const TWindowArguments arguments =
        ReadWindowArguments(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(arguments.Request, TWindowArguments::wrOpen);

    // The files take the same way into the window as confirmed ones, so dates are noted and the
    // run button is enabled, as the checks below show.
    Form1.ConfirmSelection(arguments.Files);
    EXPECT_EQ(Form1.Selection(), (std::vector<std::string>{latin1, dashed}));
    ASSERT_EQ(Form1.Dates().Entries().size(), 2u);
    for (const auto& entry : Form1.Dates().Entries()) {
        ASSERT_TRUE(entry.Noted);
        EXPECT_EQ(entry.Noted->LastWrite, (TFileTime{LocalTime(2022, 5, 6, 7, 8, 10), 0}));
    }
    EXPECT_TRUE(Control<QPushButton>(Form1, "Button2")->isEnabled());
    EXPECT_TRUE(Form1.isEnabled());
    EXPECT_EQ(Run().Text,
              "Before processing there were 0 'captured' files and 2 'new compressed' files.\n"
              "2 files were processed correctly.\n");
    EXPECT_EQ(CodeAt(latin1), "DIV3");
}

// A folder dropped onto the window, or given on its command line, stands for the AVI files in it
// and in its subfolders, each folder's files in byte order before its subfolders'; other files
// are left out, and links are not followed, which the details say of a link to a file.
TEST_F(WindowTest, AFolderDroppedOrOnTheCommandLineStandsForItsAviFiles) {
    const std::string rec = Dir.File("rec");
    std::filesystem::create_directories(rec + "/sub");
    // The extension counts in either case, so b.AVI is found. notes.txt holds the same AVI bytes
    // as the others, so only its name can be the reason to leave it out.
    for (const char* name : {"rec/b.AVI", "rec/a.avi", "rec/notes.txt", "rec/sub/c.avi"}) {
        WriteFile(Dir.File(name), AviBytes("div3"));
    }
    WriteFile(Dir.File("outside.avi"), AviBytes("div3"));
    ASSERT_EQ(::symlink(Dir.File("outside.avi").c_str(), (rec + "/link.avi").c_str()), 0);
    // This link leads back to the folder that contains it; a search that followed it would go
    // round without end.
    ASSERT_EQ(::symlink(rec.c_str(), (rec + "/sub/loop").c_str()), 0);
    const std::vector<std::string> found = {rec + "/a.avi", rec + "/b.AVI", rec + "/sub/c.avi"};

    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "on the command line");
        // The first pass changes these files to DIV3. They are written anew so that the second
        // pass again has three files to process and not three that are already right.
        for (const auto& path : found) {
            WriteFile(path, AviBytes("div3"));
        }
        if (dropped) {
            ASSERT_TRUE(DropFiles(Form1, {rec}));
        } else {
            const std::vector<const char*> argv = {"fourmend", rec.c_str()};
            Form1.ConfirmSelection(ReadWindowArguments(2, argv.data()).Files);
        }
        EXPECT_EQ(Form1.Selection(), found);
        ASSERT_EQ(Form1.Dates().Entries().size(), found.size());
        EXPECT_TRUE(Form1.Dates().Entries().back().Noted.has_value());
        EXPECT_TRUE(Control<QPushButton>(Form1, "Button2")->isEnabled());

        const TShownBox report = Run();
        EXPECT_TRUE(report.Text.contains("3 files were processed correctly."))
            << report.Text.toStdString();
        EXPECT_TRUE(report.Details.contains("link.avi")) << report.Details.toStdString();
        for (const auto& path : found) {
            EXPECT_EQ(CodeAt(path), "DIV3") << path;
        }
        EXPECT_EQ(CodeAt(Dir.File("outside.avi")), "div3") << "a link was followed";
        EXPECT_EQ(CodeAt(Dir.File("rec/notes.txt")), "div3");
    }
}

// Calls SIGTERM onto the program before the `number`th folder read, as the desktop logging out
// during a search would.
class TSigtermInSearch final : public TForwardingFileServices {
public:
    // The number counts folder reads from 1: with 3, two reads pass undisturbed and the signal
    // comes just before the third.
    TSigtermInSearch(TFileServices& real, int number)
        : TForwardingFileServices(real), Left(number) {}

private:
    // This runs ahead of the call that is passed on. Because of the short-circuit, the counter
    // goes down only for folder reads, and once past zero it does not raise the signal again.
    void Before(TCall call) override {
        if (call == TCall::ReadFolder && --Left == 0) {
            ::raise(SIGTERM);
        }
    }
    int Left;
};

// SIGTERM during the search of a dropped folder stops it and ends the program, with nothing
// selected and no box.
TEST(WindowInterrupted, SigtermDuringASearchOfFoldersEndsTheProgram) {
    TTempDir dir;
    // The top folder and its five subfolders make six to search, so a signal at the third read
    // comes well before the search could be finished.
    for (int i = 0; i < 5; ++i) {
        const std::string folder = dir.File("rec/" + std::to_string(i));
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/a.avi", AviBytes("div3"));
    }
    TPosixFileServices real;
    TSigtermInSearch signalling(real, 3);
    TForm1 form(signalling, English, [] { return std::make_unique<TSignalInterruption>(); });
    TModalAnswerer answerer;
    form.show();
    TShownBox box;
    // As in the tests of interrupted runs, this answer must stay unused; it keeps an unexpected
    // box from blocking the test.
    answerer.Then(RecordAndClose(box));
    ASSERT_TRUE(DropFiles(form, {dir.File("rec")}));

    EXPECT_FALSE(answerer.AllAnswered()) << "a box was shown";
    EXPECT_FALSE(form.isVisible());
    // The files found before the signal must not become a partial selection.
    EXPECT_TRUE(form.Selection().empty());
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

} // namespace
} // namespace fourmend

int main(int argc, char* argv[]) {
    // The variables have to be set before the QApplication is built, because Qt picks its platform
    // then. The offscreen platform draws into memory, so the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's file dialog writes its settings into the user's configuration; the tests' go here.
    const fourmend::testing::TTempDir configuration;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.Path()));
    // Qt keeps its runtime files in a folder that must be the user's alone; without one it warns
    // and makes one in /tmp, which would outlive the tests.
    const fourmend::testing::TTempDir runtime;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path()));
    // Only the fonts that a minimal system has, where "sans-serif" is a fixed-pitch face.
    qputenv("FONTCONFIG_FILE", FOURMEND_MINIMAL_FONTS);
    // Qt's own texts in English, whatever the caller's language: the tests that want another
    // language choose it themselves.
    qputenv("LC_ALL", "C.UTF-8");
    // Qt also consults LANGUAGE when it picks the language of its texts, so setting LC_ALL alone
    // would not be enough.
    qunsetenv("LANGUAGE");
    // QApplication takes argc by reference and removes the options it knows, before GoogleTest
    // reads the rest. It is declared after the two temporary folders, so it is destroyed before
    // they are.
    QApplication application(argc, argv);
    fourmend::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
