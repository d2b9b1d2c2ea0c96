// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>

class QWidget;

namespace fourmend {

// A modal box captioned with the application's title: the text, one "OK" button and no icon.
// Line ends of "\r\n" are shown as plain line breaks.
void ShowMessage(QWidget* parent, const std::string& text);

// The run's report in the box of ShowMessage, with `details` (lines joined by "\r\n", file names
// in the platform's bytes) behind its "Show Details..." button, and a button captioned
// `joinCaption` ("Join...", named "JoinButton") unless that is empty. A copy of the details holds
// the lines of `wholeDetails`, the same lines with every name whole. True when the join button
// closed the box.
bool ShowReport(QWidget* parent, const std::string& report, const std::string& details,
                const std::string& wholeDetails, const QString& joinCaption = {});

// The box for an error that ended a command: a stop icon and the message as given.
void ShowErrorBox(QWidget* parent, const std::string& message);

} // namespace fourmend
