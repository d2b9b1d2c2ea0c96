// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationSetup.h"
#include "GettextCatalogue.h"
#include "JoinRun.h"
#include "PosixFileServices.h"
#include "SignalInterruption.h"
#include "TransientQtSettings.h"
#include "Unit1.h"
#include "WindowArguments.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <iostream>
#include <optional>

int main(int argc, char* argv[]) {
    using fourmend::TWindowArguments;
    fourmend::UseUserLanguage();
    const fourmend::TGettextCatalogue texts(fourmend::CatalogueFolder());
    // Help and version are answered before the toolkit starts, so that they need no display.
    const TWindowArguments asked = fourmend::ReadWindowArguments(argc, argv);
    if (asked.Request == TWindowArguments::wrHelp) {
        std::cout << fourmend::WindowHelpText(
            texts, texts.Text("The window also takes the options of Qt, such as -platform and "
                              "-style."));
        return 0;
    }
    if (asked.Request == TWindowArguments::wrVersion) {
        std::cout << fourmend::WindowVersionText(texts);
        return 0;
    }

    QApplication application(argc, argv);
    fourmend::SetUpApplication();
    // The toolkit has taken its own options out of argv; what is left are the program's.
    const TWindowArguments arguments = fourmend::ReadWindowArguments(argc, argv);
    if (arguments.Request == TWindowArguments::wrWrong) {
        std::cerr << "fourmend: "
                  << fourmend::FormatText(texts.Text("unknown option %s"), {arguments.Wrong})
                  << "\n"
                  << texts.Text("Run with --help for more information.") << "\n";
        return 2;
    }

    // Outlives the window, whose file dialog writes Qt's settings when it is destroyed.
    const fourmend::TTransientQtSettings qtSettings;
    // SIGTERM, SIGINT and SIGHUP (a desktop that logs out) end the program as closing its window
    // does, so that what it keeps for its time (the folder of Qt's settings) goes with it: every
    // loop of the application is told to end, a run's after the file at hand. A run watches the
    // signals itself meanwhile; this watch sees what the run's caught too.
    const fourmend::TSignalInterruption endRequests;
    QTimer endRequestWatch;
    QObject::connect(&endRequestWatch, &QTimer::timeout, [&endRequests] {
        if (endRequests.Requested()) {
            QCoreApplication::quit();
        }
    });
    endRequestWatch.start(std::chrono::milliseconds(250));
    fourmend::TPosixFileServices fileServices;
    fourmend::TForm1 Form1(fileServices, texts,
                           [] { return std::make_unique<fourmend::TSignalInterruption>(); },
                           {.Join = fourmend::JoinPieces, .Report = fourmend::JoinReport});
    if (!arguments.Files.empty()) {
        Form1.ConfirmSelection(arguments.Files);
    }
    Form1.show();
    const int status = QApplication::exec();
    // As a shell reports a program that a signal ended.
    const std::optional<int> signal = endRequests.Requested();
    return signal ? 128 + *signal : status;
}
