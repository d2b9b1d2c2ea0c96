// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "FileDialogColumns.h"
#include "MessageBoxes.h"
#include "RunProgressDialog.h"
#include "SansFace.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <thread>

namespace fourmend {

namespace {

// Disables the window for as long as it lives, so that no command can start while another works.
class TDisabledWindow {
public:
    explicit TDisabledWindow(QWidget& window) : Window(window) { Window.setEnabled(false); }
    TDisabledWindow(const TDisabledWindow&) = delete;
    TDisabledWindow& operator=(const TDisabledWindow&) = delete;
    ~TDisabledWindow() { Window.setEnabled(true); }

private:
    QWidget& Window;
};

// Shows the wait cursor over the whole application for as long as it lives, so that a command
// that takes seconds (thousands of files on a network share) is seen to work.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The About button's picture holds the enabled and the disabled image side by side; the colour of
// its bottom-left pixel is drawn transparent.
QIcon AboutIcon() {
    const QImage picture(QStringLiteral(":/about.png"));
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(QBitmap::fromImage(
        picture.createMaskFromColor(picture.pixel(0, picture.height() - 1), Qt::MaskInColor)));
    const int side = picture.height();
    QIcon icon;
    icon.addPixmap(pixmap.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(pixmap.copy(side, 0, side, side), QIcon::Disabled);
    return icon;
}

// "MS Sans Serif" at 11 pixels, or the closest face this machine has. A fallback face that is
// wider is set smaller until every caption fits its control.
void ApplyWindowFont(QWidget& window, const QList<QAbstractButton*>& captioned) {
    QFont font = SansFace();
    for (int pixels = 11; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        window.setFont(font);
        const bool fits = std::all_of(captioned.begin(), captioned.end(), [](QAbstractButton* b) {
            return b->sizeHint().width() <= b->width();
        });
        if (fits) {
            return;
        }
    }
}

// The path of a local file URL as the file system's own bytes, taken from its percent-encoding, so
// that a name that is not valid UTF-8 reaches the same file. A host stays in front, as a network
// path, as QUrl::toLocalFile has it.
std::string LocalPathBytes(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded);
    const std::string prefix = host.isEmpty() ? "" : "//" + host.toStdString();
    return prefix +
           QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace

TForm1::TForm1(TFileServices& services, TInterruptionWatch watchInterruptions, QWidget* parent)
    : QWidget(parent), Ui(std::make_unique<Ui::TForm1>()), Commands(services),
      WatchInterruptions(std::move(watchInterruptions)) {
    Ui->setupUi(this);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(169, 153);
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/fourmend.png")));
    Ui->BitBtn1->setIcon(AboutIcon());
    ApplyWindowFont(*this, {Ui->Button1, Ui->Button2, Ui->RadioButton1, Ui->RadioButton2,
                            Ui->CheckBox1, Ui->CheckBox2});

    connect(Ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

QFileDialog& TForm1::OpenDialog() {
    if (OpenDialog1 == nullptr) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
        OpenDialog1->setNameFilters({QStringLiteral("DivXMPG4 (DivX-Low/DIV3) video file (*.avi)"),
                                     QStringLiteral("All files (*)")});
        OpenDialog1->setDefaultSuffix(QStringLiteral("avi"));
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1->setSizeGripEnabled(true);
        FitColumnsToRecordings(*OpenDialog1);
    }
    return *OpenDialog1;
}

void TForm1::showEvent(QShowEvent* event) {
    if (!Centred) {
        Centred = true;
        if (const QScreen* desktop = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(desktop->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void TForm1::Button1Click() {
    Commands.ClearSelection();
    // Back in the folder of the last confirmed selection, wherever the dialog was left since.
    QFileDialog& dialog = OpenDialog();
    if (!LastFolder.isEmpty()) {
        dialog.setDirectory(LastFolder);
    }
    if (dialog.exec() != QDialog::Accepted) {
        Ui->Button2->setEnabled(false);
        return;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) {
        LastFolder = QFileInfo(chosen.front()).absolutePath();
    }
    ConfirmSelection(chosen);
}

void TForm1::ConfirmSelection(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& path : paths) {
        files.push_back(QFile::encodeName(path).toStdString());
    }
    ConfirmSelection(std::move(files));
}

void TForm1::ConfirmSelection(std::vector<std::string> paths) {
    TDisabledWindow disabled(*this);
    TBusyCursor busy;
    // Noting the dates of 100,000 files, or of files on a network share, takes seconds; the
    // window's events go on meanwhile, and it leaves the selection alone until they are noted.
    QEventLoop untilNoted;
    std::jthread noting([&] {
        Commands.ConfirmSelection(std::move(paths));
        QMetaObject::invokeMethod(&untilNoted, &QEventLoop::quit, Qt::QueuedConnection);
    });
    Working = true;
    untilNoted.exec();
    Working = false;
    noting.join();
    Ui->Button2->setEnabled(true);
    CloseIfAsked();
}

void TForm1::CloseIfAsked() {
    if (CloseAfterWork) {
        CloseAfterWork = false;
        close();
    }
}

TRunOptions TForm1::OptionsFromWindow() const {
    return TRunOptions{
        .Mode = Ui->RadioButton1->isChecked() ? TConversionMode::cmCaptured
                                              : TConversionMode::cmNewCompressed,
        .KeepFileDate = Ui->CheckBox1->isChecked(),
        .ProcessReadOnly = Ui->CheckBox2->isChecked(),
    };
}

void TForm1::Button2Click() {
    TRunResult result;
    {
        TDisabledWindow disabled(*this);
        TBusyCursor busy;
        const auto interruption = WatchInterruptions ? WatchInterruptions() : nullptr;
        result = RunInBackground(interruption.get());
    }
    if (CloseAfterWork) {
        // The window was closed during the run, which then stopped after the file at hand.
        CloseIfAsked();
        return;
    }
    if (result.InterruptedBy) {
        // The file at hand is finished and has its date and attribute back. The program was told
        // to end, typically because the desktop logs out, so no box waits for an answer: closing
        // the one window ends it.
        close();
        return;
    }
    ShowReport(this, result.Report, result.Details);
    if (result.ErrorBoxText) {
        ShowErrorBox(this, *result.ErrorBoxText);
    }
}

TRunResult TForm1::RunInBackground(const TInterruption* interruption) {
    TRunProgressDialog progress(this);
    QEventLoop untilFinished;
    bool finished = false;
    // The run's thread posts to this thread's queue; the window takes each notice in turn,
    // between its own events.
    TBackgroundRun run(Commands, OptionsFromWindow(), interruption,
                       {.ProgressChanged =
                            [&] {
                                QMetaObject::invokeMethod(
                                    &progress, [&] { progress.ShowProgress(run.Progress()); },
                                    Qt::QueuedConnection);
                            },
                        .Finished =
                            [&] {
                                QMetaObject::invokeMethod(
                                    &untilFinished,
                                    [&] {
                                        finished = true;
                                        untilFinished.quit();
                                    },
                                    Qt::QueuedConnection);
                            }});
    connect(&progress, &QProgressDialog::canceled, this, [&run] { run.Cancel(); });
    QTimer::singleShot(TRunProgressDialog::ShowAfter, &progress, [&] {
        progress.ShowProgress(run.Progress());
        progress.show();
    });
    ActiveRun = &run;
    Working = true;
    untilFinished.exec();
    Working = false;
    ActiveRun = nullptr;
    // The application quits every event loop when it is told to end: the run then stops after
    // the file at hand, rather than going on to the last file while the window waits.
    if (!finished) {
        run.Cancel();
    }
    return run.TakeResult();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (Working) {
        // The file at hand, or the dates being noted, are finished first; the command's end
        // closes the window then.
        if (ActiveRun != nullptr) {
            ActiveRun->Cancel();
        }
        CloseAfterWork = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::BitBtn1Click() {
    ShowMessage(this, AboutText());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool localFiles =
        !urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (localFiles) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        paths.push_back(LocalPathBytes(url));
    }
    ConfirmSelection(std::move(paths));
    event->acceptProposedAction();
}

} // namespace fourmend
