// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Identifiers of the window's own resources, read by the resource compiler and by the code.
#pragma once

// The About button's picture: the enabled and the disabled image side by side.
#define IDB_ABOUT_PICTURE 100

// The report box: the report, its details and the button that shows or hides them.
#define IDD_REPORT_BOX 200
#define IDC_REPORT_TEXT 201
#define IDC_REPORT_DETAILS_BUTTON 202
#define IDC_REPORT_DETAILS 203

// The progress box of a long run: the file's number, its name, the bar and Cancel (IDCANCEL).
#define IDD_PROGRESS_BOX 300
#define IDC_PROGRESS_COUNT 301
#define IDC_PROGRESS_NAME 302
#define IDC_PROGRESS_BAR 303
