// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationSetup.h"
#include "AviBytes.h"
#include "BuiltCatalogues.h"
#include "DroppedFiles.h"
#include "FormTable.h"
#include "MemoryFileServices.h"
#include "MoCatalogue.h"
#include "ModalAnswerer.h"
#include "PosixFileServices.h"
#include "Process.h"
#include "StandInJoin.h"
#include "TempDir.h"
#include "Unit1.h"
#include "WindowArguments.h"
#include "WindowCommands.h"
#include "WindowSession.h"
#include "WrappedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace fourmend {
namespace {

using namespace fourmend::testing;

// The letter after '&' in a caption, or none.
QChar AcceleratorOf(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= caption.size() ? QChar() : caption[at + 1].toLower();
}

class TranslatedWindowTest : public ::testing::TestWithParam<std::string> {
protected:
    TranslatedWindowTest() : Texts(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, GetParam())) {}

    TMoCatalogue Texts;
};

// Each caption and hint is the language's own, at the font size of the English window (never
// smaller), each caption whole within its control; where the captions need it, the window is
// wider than English's, with the same rows, and the keyboard accelerators of the captions all
// differ.
TEST_P(TranslatedWindowTest, ShowsEveryCaptionTranslatedAndWholeAtTheEnglishFontSize) {
    ASSERT_TRUE(Texts.Readable());
    TPosixFileServices services;
    const TEnglishTexts english;
    const TForm1 englishForm(services, english);
    TForm1 form(services, Texts);
    form.show();
    EXPECT_EQ(form.font().pixelSize(), englishForm.font().pixelSize());
    EXPECT_EQ(form.height(), FormClientHeight);
    EXPECT_GE(form.width(), FormClientWidth);
    std::set<QChar> accelerators;
    QString longest;
    int longestPixels = 0;
    for (const TFormControl& c : FormControls) {
        SCOPED_TRACE(c.Name);
        auto* control = form.findChild<QAbstractButton*>(QString::fromLatin1(c.Name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->font().pixelSize(), englishForm.font().pixelSize());
        EXPECT_EQ(control->y(), c.Top);
        EXPECT_EQ(control->height(), c.Height);
        EXPECT_EQ(form.width() - (control->x() + control->width()),
                  FormClientWidth - (c.Left + c.Width))
            << "the right margin";
        EXPECT_NE(control->toolTip(), QString::fromUtf8(c.Hint)) << "the hint is English";
        EXPECT_EQ(control->toolTip(), QString::fromStdString(Texts.Text(c.Hint)));
        if (c.PictureOnly) {
            EXPECT_EQ(control->accessibleName(), QString::fromStdString(Texts.Text(c.Caption)));
            continue;
        }
        const QString caption = control->text();
        EXPECT_NE(caption, QString::fromUtf8(c.Caption)) << "the caption is English";
        EXPECT_EQ(caption, QString::fromStdString(Texts.Text(c.Caption)));
        EXPECT_LE(control->sizeHint().width(), control->width())
            << caption.toStdString() << " is cut off at " << form.font().pixelSize() << " px";
        if (const int pixels =
                control->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&')));
            pixels > longestPixels) {
            longest = caption;
            longestPixels = pixels;
        }
        const QChar accelerator = AcceleratorOf(caption);
        EXPECT_FALSE(accelerator.isNull()) << caption.toStdString() << " has no accelerator";
        EXPECT_TRUE(accelerators.insert(accelerator).second)
            << caption.toStdString() << " takes an accelerator another caption has";
    }
    RecordProperty("font_pixels", form.font().pixelSize());
    RecordProperty("window_width", form.width());
    RecordProperty("longest_caption", longest.toStdString());
    RecordProperty("longest_caption_pixels", longestPixels);
}

// The report names the button that shows the details, which in the Qt window is the message
// box's own: its words must be those Qt's translation gives the button, or the report would
// point at a button that is not there. Qt's own buttons and the dialogs' texts are translated too.
TEST_P(TranslatedWindowTest, NamesTheDetailsButtonAsQtsOwnTranslationCaptionsIt) {
    const std::unique_ptr<QTranslator> qtTexts =
        QtTextsIn(QLocale(QString::fromStdString(GetParam())));
    ASSERT_NE(qtTexts, nullptr) << "Qt's translations are missing (qt6-translations-l10n)";
    QCoreApplication::installTranslator(qtTexts.get());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Fourmend"), QStringLiteral("report"),
                    QMessageBox::Ok);
    box.setDetailedText(QStringLiteral("details"));
    box.show();
    QStringList captions;
    for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        captions << button->text();
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QString openCaption =
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
    QCoreApplication::removeTranslator(qtTexts.get());

    EXPECT_TRUE(captions.contains(QString::fromStdString(Texts.Text("Show Details..."))))
        << captions.join(QStringLiteral(", ")).toStdString();
    EXPECT_NE(openCaption.remove(QLatin1Char('&')), QStringLiteral("Open"));
}

// The title's count of waiting files and the progress box's counts take their language's plural
// forms: French counts one file in the singular as German does, and more in the plural.
TEST(WindowCounts, TakeTheLanguagesPluralForms) {
    struct TCase {
        std::string Language;
        std::size_t Waiting;
        std::string Title;
    };
    const TCase cases[] = {
        {"de", 1, "Als Nächstes: 1 Datei - Fourmend"},
        {"de", 3, "Als Nächstes: 3 Dateien - Fourmend"},
        {"fr", 1, "À traiter\u00a0: 1 fichier - Fourmend"},
        {"fr", 2, "À traiter\u00a0: 2 fichiers - Fourmend"},
    };
    for (const TCase& c : cases) {
        const TMoCatalogue texts(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, c.Language));
        EXPECT_EQ(WindowTitle(c.Waiting, texts), c.Title);
        EXPECT_EQ(WindowTitle(0, texts), "Fourmend");
    }
    const TMoCatalogue german(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, "de"));
    EXPECT_EQ(FileCountText({.Number = 2, .Count = 5, .Path = "a.avi"}, german), "Datei 2 von 5");
    EXPECT_EQ(PercentText({.Number = 3, .Count = 3}, german), "66\u00a0%");
    const TMoCatalogue french(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, "fr"));
    EXPECT_EQ(PercentText({.Number = 3, .Count = 3}, french), "66\u00a0%");
    EXPECT_EQ(FileCountText({.FilesFound = 1}, german),
              "Ordner werden durchsucht... 1 Datei gefunden");
    EXPECT_EQ(FileCountText({.FilesFound = 12}, german),
              "Ordner werden durchsucht... 12 Dateien gefunden");
}

// `fourmend --help` in the language the environment asks for, through the catalogues the
// program finds beside it, and in English, byte for byte as ever, where there is none: in the C
// locale (where LANGUAGE does not count), in an English locale and with no locale set at all.
TEST(WindowHelp, SpeaksTheLanguageTheEnvironmentAsksFor) {
    const TEnglishTexts english;
    const std::string englishHelp = WindowHelpText(
        english, "The window also takes the options of Qt, such as -platform and -style.");
    ASSERT_TRUE(englishHelp.starts_with("Usage: fourmend [OPTION]... [FILE|FOLDER]...\n"));
    struct TCase {
        std::vector<std::string> Environment;
        std::string Language; // empty: English
    };
    const std::string locales = std::string("LOCPATH=") + FOURMEND_PRIVATE_LOCALES;
    std::vector<TCase> cases = {
        {{}, ""},
        {{"LANG=C", "LANGUAGE=de"}, ""},
        {{locales, "LANG=en_US.UTF-8"}, ""},
    };
    for (const std::string& language : BuiltLanguages(FOURMEND_LANGUAGES)) {
        cases.push_back({{"LANGUAGE=" + language, "LC_ALL=C.UTF-8"}, language});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Environment.empty() ? "no locale" : c.Environment.back());
        std::vector<std::string> command = {"env", "-u",          "LANGUAGE", "-u",  "LC_ALL",
                                            "-u",  "LC_MESSAGES", "-u",       "LANG"};
        command.insert(command.end(), c.Environment.begin(), c.Environment.end());
        command.insert(command.end(), {FOURMEND_WINDOW_PATH, "--help"});
        const testing::TProcessResult result = testing::RunProcess(command);
        EXPECT_EQ(result.ExitCode, 0);
        // Wrapped as the command line's help is, by the language's characters.
        std::istringstream lines(result.Out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(ShownCharacters(line, Utf8Charset), HelpWidth) << line;
        }
        if (c.Language.empty()) {
            EXPECT_EQ(result.Out, englishHelp);
            continue;
        }
        const TMoCatalogue texts(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, c.Language));
        EXPECT_EQ(result.Out,
                  WindowHelpText(texts, texts.Text("The window also takes the options of Qt, such "
                                                   "as -platform and -style.")));
        EXPECT_NE(result.Out, englishHelp);
    }
}

// The report box of a set that agrees offers Join... in the language, its caption whole.
TEST_P(TranslatedWindowTest, TheReportBoxOffersJoinInTheLanguage) {
    ASSERT_TRUE(Texts.Readable());
    TTempDir dir;
    for (const char* name : {"a.avi", "b.avi"}) {
        WriteFile(dir.File(name), AviBytes("div3"));
    }
    TPosixFileServices services;
    TStandInJoin join;
    TForm1 form(services, Texts, {}, join.Functions());
    TModalAnswerer answerer;
    form.show();
    ASSERT_TRUE(DropFiles(form, {dir.File("a.avi"), dir.File("b.avi")}));
    QString caption;
    bool whole = false;
    answerer.Then([&](QWidget* widget) {
        auto* button = widget->findChild<QPushButton*>(QStringLiteral("JoinButton"));
        ASSERT_NE(button, nullptr);
        caption = button->text();
        whole = button->width() >= button->sizeHint().width();
        qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_TRUE(answerer.AllAnswered());
    EXPECT_EQ(caption.toStdString(), Texts.Text(JoinButtonCaption));
    EXPECT_NE(caption, QStringLiteral("Join..."));
    EXPECT_TRUE(whole);
    EXPECT_EQ(join.Calls, 0);
}

// A sentence of the report names the details button in the language's quotation marks, so that
// German reads "siehe „Details einblenden...“" and not as a sentence broken off; the name's
// spaces do not break, so that no line ends inside the quotation marks.
TEST(WindowReport, NamesTheDetailsButtonInTheLanguagesQuotationMarks) {
    const TMoCatalogue german(BuiltCatalogue(FOURMEND_LOCALE_FOLDER, "de"));
    ASSERT_TRUE(german.Readable());
    TMemoryFileServices files;
    files.AddFile("/rec/a.avi", AviBytesShaped("div3", TVideoShape{}, std::nullopt));
    files.AddFile("/rec/b.avi",
                  AviBytesShaped("div3", TVideoShape{.Width = 320, .Height = 240}, std::nullopt));
    TWindowCommands commands(files, german);
    commands.ConfirmSelection({"/rec/a.avi", "/rec/b.avi"});
    const std::string report = commands.Run({}).Report;
    EXPECT_TRUE(report.ends_with("1 Datei weicht von a.avi in Bildgröße ab und lässt sich "
                                 "womöglich nicht mit den anderen zusammenfügen: siehe "
                                 "„Details\u00a0einblenden...“\r\n"))
        << report;
}

INSTANTIATE_TEST_SUITE_P(EveryCatalogue, TranslatedWindowTest,
                         ::testing::ValuesIn(BuiltLanguages(FOURMEND_LANGUAGES)),
                         [](const ::testing::TestParamInfo<std::string>& language) {
                             return language.param;
                         });

} // namespace
} // namespace fourmend
