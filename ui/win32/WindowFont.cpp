// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFont.h"

#include <cwchar>

namespace fourmend {

namespace {

constexpr wchar_t WindowFace[] = L"MS Sans Serif";
// The name under which Windows keeps the face that dialogs use.
constexpr wchar_t DialogFace[] = L"MS Shell Dlg";

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero stops the enumeration, as one match settles the question; if none is found, this never
    // runs and `found` stays false.
    return 0;
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The copy stops one short of the array, so the zeroed last element still ends a long name.
    std::wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const TWindowDc screen;
    EnumFontFamiliesExW(screen.Get(), &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

} // namespace

TGdiObject<HFONT> CreateWindowFont(int pixels) {
    LOGFONTW font{};
    // Negative asks for the height of the characters without internal leading: 13 gives -13, where
    // +13 would mean the whole cell and smaller letters.
    font.lfHeight = -pixels;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // Checked beforehand because CreateFontIndirectW doesn't fail for a missing face; the font
    // mapper quietly picks another.
    std::wcsncpy(font.lfFaceName, FaceInstalled(WindowFace) ? WindowFace : DialogFace,
                 LF_FACESIZE - 1);
    return TGdiObject<HFONT>(CreateFontIndirectW(&font));
}

} // namespace fourmend
