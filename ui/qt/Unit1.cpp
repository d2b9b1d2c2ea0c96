// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "FileDialogColumns.h"
#include "FileDropTarget.h"
#include "FontFitting.h"
#include "FormTable.h"
#include "ProgramInfo.h"
#include "SansFace.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <array>

namespace fourmend {

namespace {

// The About button's picture holds the enabled and the disabled image side by side; the colour of
// its bottom-left pixel is drawn transparent. It is drawn for 100%, 150% and 200% scaling, of
// which the icon shows the one for the screen's scale, sharp, rather than an enlarged 18 pixels.
QIcon AboutIcon() {
    QIcon icon;
    for (const QString& name : {QStringLiteral(":/about.png"), QStringLiteral(":/about-150.png"),
                                QStringLiteral(":/about-200.png")}) {
        const QImage picture(name);
        QPixmap pixmap = QPixmap::fromImage(picture);
        pixmap.setMask(QBitmap::fromImage(
            picture.createMaskFromColor(picture.pixel(0, picture.height() - 1), Qt::MaskInColor)));
        const int side = picture.height();
        icon.addPixmap(pixmap.copy(0, 0, side, side), QIcon::Normal);
        icon.addPixmap(pixmap.copy(side, 0, side, side), QIcon::Disabled);
    }
    return icon;
}

// A text of the catalogue as Qt takes it.
QString Translated(const TTextCatalogue& texts, const char* english) {
    return QString::fromStdString(texts.Text(english));
}

// A control of the form table, captioned and named as the table has it, its caption and hint in
// the language of `texts`; FitToCaptions places it.
template <typename TButton>
TButton* MakeControl(QWidget& form, TFormControlIndex index, const TTextCatalogue& texts) {
    const TFormControl& control = FormControls[index];
    auto* button = new TButton(&form);
    button->setObjectName(QString::fromUtf8(control.Name));
    button->setToolTip(Translated(texts, control.Hint));
    if (control.PictureOnly) {
        button->setAccessibleName(Translated(texts, control.Caption));
    } else {
        button->setText(Translated(texts, control.Caption));
    }
    button->setEnabled(control.Enabled);
    button->setChecked(control.Checked);
    if constexpr (std::is_same_v<TButton, QPushButton>) {
        button->setAutoDefault(false);
    }
    return button;
}

// Sets the window's font, "MS Sans Serif" or the closest face this machine has, and the captions
// of `controls` (in the order of FormControls) in the language of `texts`, at the size that fits
// the English captions, and sizes the window and places the controls so that every caption fits.
void FitToCaptions(QWidget& window,
                   const std::array<QAbstractButton*, FormControls.size()>& controls,
                   const TTextCatalogue& texts) {
    QFont font = SansFace();
    const TFittedForm fitted = FitForm(texts, [&](int pixels, const TTextCatalogue& language) {
        font.setPixelSize(pixels);
        window.setFont(font);
        TCaptionWidths widths{};
        for (std::size_t i = 0; i < FormControls.size(); ++i) {
            if (!FormControls[i].PictureOnly) {
                controls[i]->setText(Translated(language, FormControls[i].Caption));
                widths[i] = controls[i]->sizeHint().width();
            }
        }
        return widths;
    });
    const TFormLayout& layout = fitted.Layout;
    window.setFixedSize(layout.ClientWidth, layout.ClientHeight);
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TControlPlace& place = layout.Places[i];
        controls[i]->setGeometry(place.Left, place.Top, place.Width, place.Height);
    }
}

} // namespace

TForm1::TForm1(TFileServices& services, const TTextCatalogue& texts,
               TInterruptionWatch watchInterruptions, TJoinCalls join, QWidget* parent)
    : QWidget(parent), Toolkit(*this, texts),
      Session(Toolkit, *this, services, std::move(watchInterruptions), std::move(join)) {
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(ProgramName));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    // Drops are taken at the window, where they arrive while a command works too; the session
    // decides whether it takes them.
    winId();
    new TFileDropTarget(
        *windowHandle(), [this] { return Session.TakesDrops(); },
        [this](std::vector<std::string> paths) { return Session.FilesDropped(std::move(paths)); });
    setWindowIcon(QIcon(QStringLiteral(":/fourmend.png")));
    // Made in tab order, which is the order the keyboard follows.
    Button1 = MakeControl<QPushButton>(*this, fcButton1, Toolkit.Texts());
    Button2 = MakeControl<QPushButton>(*this, fcButton2, Toolkit.Texts());
    RadioButton1 = MakeControl<QRadioButton>(*this, fcRadioButton1, Toolkit.Texts());
    RadioButton2 = MakeControl<QRadioButton>(*this, fcRadioButton2, Toolkit.Texts());
    CheckBox1 = MakeControl<QCheckBox>(*this, fcCheckBox1, Toolkit.Texts());
    CheckBox2 = MakeControl<QCheckBox>(*this, fcCheckBox2, Toolkit.Texts());
    BitBtn1 = MakeControl<QPushButton>(*this, fcBitBtn1, Toolkit.Texts());
    BitBtn1->setIconSize(QSize(18, 18));
    BitBtn1->setIcon(AboutIcon());
    FitToCaptions(*this,
                  {Button1, Button2, RadioButton1, RadioButton2, CheckBox1, CheckBox2, BitBtn1},
                  Toolkit.Texts());

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

QFileDialog& TForm1::OpenDialog() {
    if (OpenDialog1 == nullptr) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
        QStringList filters;
        for (const TFileFilter& filter : OpenDialogFilters) {
            filters << QStringLiteral("%1 (%2)").arg(Translated(Toolkit.Texts(), filter.Name),
                                                     QString::fromUtf8(filter.Pattern));
        }
        OpenDialog1->setNameFilters(filters);
        OpenDialog1->setDefaultSuffix(QString::fromUtf8(OpenDialogDefaultSuffix));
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

std::optional<std::vector<std::string>> TForm1::ExecuteOpenDialog() {
    // Back in the folder of the last confirmed selection, wherever the dialog was left since.
    QFileDialog& dialog = OpenDialog();
    if (!LastFolder.isEmpty()) {
        dialog.setDirectory(LastFolder);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) {
        LastFolder = QFileInfo(chosen.front()).absolutePath();
    }
    std::vector<std::string> files;
    for (const QString& path : chosen) {
        files.push_back(QFile::encodeName(path).toStdString());
    }
    return files;
}

std::optional<TJoinTarget> TForm1::ExecuteSaveDialog(const std::string& folder) {
    // Qt's own dialog, as the open dialog is: it asks before it gives a name that is taken.
    QFileDialog dialog(this, Translated(Toolkit.Texts(), JoinDialogTitle),
                       QFile::decodeName(QByteArray::fromStdString(folder)));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TFileFilter& filter : OpenDialogFilters) {
        filters << QStringLiteral("%1 (%2)").arg(Translated(Toolkit.Texts(), filter.Name),
                                                 QString::fromUtf8(filter.Pattern));
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromUtf8(OpenDialogDefaultSuffix));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().front();
    // A name that is taken was given only once the user confirmed replacing its file; one taken
    // only afterwards is not replaced, as the join then finds it taken.
    return TJoinTarget{.Path = QFile::encodeName(chosen).toStdString(),
                       .Replace = QFileInfo::exists(chosen)};
}

void TForm1::ConfirmSelection(std::vector<std::string> paths) {
    Session.ConfirmSelection(std::move(paths));
}

void TForm1::EnableRunButton(bool enabled) {
    Button2->setEnabled(enabled);
}

bool TForm1::IsChecked(TOptionControl control) const {
    switch (control) {
    case TOptionControl::RadioButton1:
        return RadioButton1->isChecked();
    case TOptionControl::CheckBox1:
        return CheckBox1->isChecked();
    case TOptionControl::CheckBox2:
        return CheckBox2->isChecked();
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!Session.CloseRequested()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace fourmend
