// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutPicture.h"

#include "Resources.h"
#include "TextCatalogue.h"

#include <array>
#include <stdexcept>

namespace fourmend {

namespace {

// Which half of the picture each push-button state shows, in the order of the states from
// PBS_NORMAL to PBS_STYLUSHOT: only PBS_DISABLED shows the disabled image.
constexpr std::array<int, 6> HalfOfState = {0, 0, 0, 1, 0, 0};

// The picture is drawn for the scales Windows offers most, so that it is sharp there; other DPIs
// enlarge the largest drawn for less than theirs, which takes the least enlarging.
struct TDrawnPicture {
    UINT Dpi;
    int Id;
};
constexpr std::array<TDrawnPicture, 3> DrawnPictures = {{
    {96, IDB_ABOUT_PICTURE},
    {144, IDB_ABOUT_PICTURE_150},
    {192, IDB_ABOUT_PICTURE_200},
}};

TDrawnPicture PictureFor(UINT dpi) {
    TDrawnPicture chosen = DrawnPictures.front();
    for (const TDrawnPicture& drawn : DrawnPictures) {
        if (drawn.Dpi <= dpi) {
            chosen = drawn;
        }
    }
    return chosen;
}

} // namespace

TImageList CreateAboutImages(HINSTANCE instance, UINT dpi) {
    const TDrawnPicture drawn = PictureFor(dpi);
    const TGdiObject<HBITMAP> picture(static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(drawn.Id), IMAGE_BITMAP, 0, 0, 0)));
    if (!picture) {
        throw std::runtime_error(N_("The About button's picture could not be loaded"));
    }
    BITMAP size{};
    GetObjectW(picture.get(), sizeof size, &size);
    const int side = size.bmHeight;
    const int scaledSide = MulDiv(side, static_cast<int>(dpi), static_cast<int>(drawn.Dpi));

    const TWindowDc screen;
    const TMemoryDc source(CreateCompatibleDC(screen.Get()));
    const TMemoryDc target(CreateCompatibleDC(screen.Get()));
    const int stateCount = static_cast<int>(HalfOfState.size());
    const TGdiObject<HBITMAP> strip(
        CreateCompatibleBitmap(screen.Get(), scaledSide * stateCount, scaledSide));
    COLORREF transparent = 0;
    {
        const TSelectedObject sourcePicture(source.get(), picture.get());
        const TSelectedObject targetStrip(target.get(), strip.get());
        transparent = GetPixel(source.get(), 0, side - 1);
        SetStretchBltMode(target.get(), COLORONCOLOR);
        for (int state = 0; state < stateCount; ++state) {
            StretchBlt(target.get(), state * scaledSide, 0, scaledSide, scaledSide, source.get(),
                       HalfOfState[static_cast<std::size_t>(state)] * side, 0, side, side, SRCCOPY);
        }
    }
    TImageList images(
        ImageList_Create(scaledSide, scaledSide, ILC_COLOR24 | ILC_MASK, stateCount, 0));
    if (!images || ImageList_AddMasked(images.get(), strip.get(), transparent) < 0) {
        throw std::runtime_error("The About button's images could not be made");
    }
    return images;
}

void SetButtonImages(HWND button, HIMAGELIST images) {
    BUTTON_IMAGELIST shown{};
    shown.himl = images;
    shown.uAlign = BUTTON_IMAGELIST_ALIGN_CENTER;
    Button_SetImageList(button, &shown);
}

} // namespace fourmend
