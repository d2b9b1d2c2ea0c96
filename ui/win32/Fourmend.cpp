// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLineArguments.h"
#include "FileError.h"
#include "JoinRun.h"
#include "MessageBoxes.h"
#include "RunningProgramMark.h"
#include "SelectionHandOver.h"
#include "Unit1.h"
#include "UserLanguageCatalogue.h"
#include "WindowsFileServices.h"

#include <windows.h>

#include <commctrl.h>
#include <exception>
#include <optional>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The setup and the uninstaller wait for every Fourmend program to end.
    const fourmend::TRunningProgramMark runningMark;
    const std::unique_ptr<fourmend::TTextCatalogue> texts = fourmend::UserLanguageCatalogue();
    // The help, the version and an unknown option are answered in a box, and no window opens.
    fourmend::TWindowArguments arguments = fourmend::ReadCommandLine(GetCommandLineW());
    if (const std::optional<int> answered = fourmend::AnswerInBox(arguments, *texts)) {
        return *answered;
    }
    try {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);

        fourmend::TWindowsFileServices fileServices;
        fourmend::TForm1 Form1(instance, fileServices, *texts,
                               {.Join = fourmend::JoinPieces, .Report = fourmend::JoinReport});
        // Files dropped onto the program, sent to it or opened with it arrive as its command
        // line; those of programs started while a window is open go to that window.
        const fourmend::TSelectionHandOver handOver(
            instance, [&Form1](std::vector<std::string> more) {
                return Form1.AddToSelection(std::move(more));
            });
        if (std::vector<std::string>& files = arguments.Files; !files.empty()) {
            if (!handOver.Collecting() && fourmend::TSelectionHandOver::HandOver(files)) {
                return 0;
            }
            Form1.ConfirmSelection(std::move(files));
        }
        Form1.Show(showCommand);

        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!Form1.PreTranslateMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& error) {
        // The window's own errors are its English texts, which the catalogue has.
        fourmend::ShowErrorBox(nullptr, fourmend::WithFullStop(texts->Text(error.what())));
        return 1;
    }
}
