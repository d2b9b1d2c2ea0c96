// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Handles.h"

namespace fourmend {

// The About button's images at `dpi`, one for each state of a push button, from the picture that
// holds the enabled and the disabled image side by side: the one drawn for `dpi` at 96, 144 and
// 192 DPI, one enlarged at others. The picture's bottom-left colour is left transparent.
TImageList CreateAboutImages(HINSTANCE instance, UINT dpi);

// Shows `images` on `button`, centred; the button draws the image of its state.
void SetButtonImages(HWND button, HIMAGELIST images);

} // namespace fourmend
