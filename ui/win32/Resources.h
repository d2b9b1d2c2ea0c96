// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Identifiers of the window's own resources, read by the resource compiler and by the code.
#pragma once

// The About button's picture: the enabled and the disabled image side by side, drawn for 96 DPI
// (100%), 144 DPI (150%) and 192 DPI (200%).
#define IDB_ABOUT_PICTURE 100
#define IDB_ABOUT_PICTURE_150 101
#define IDB_ABOUT_PICTURE_200 102

// The report box: the report, its details, the button that shows or hides them, and the button
// that joins a set that agrees.
#define IDD_REPORT_BOX 200
#define IDC_REPORT_TEXT 201
#define IDC_REPORT_DETAILS_BUTTON 202
#define IDC_REPORT_DETAILS 203
#define IDC_REPORT_JOIN_BUTTON 204

// The progress box of a long run: the file's number, its name, the bar, the bar's percent and
// Cancel (IDCANCEL).
#define IDD_PROGRESS_BOX 300
#define IDC_PROGRESS_COUNT 301
#define IDC_PROGRESS_NAME 302
#define IDC_PROGRESS_BAR 303
#define IDC_PROGRESS_PERCENT 304
