// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontFitting.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fourmend {
namespace {

// A language whose captions are the English ones but one.
class TSomeTexts final : public TTextCatalogue {
public:
    TSomeTexts(std::string english, std::string translation)
        : English(std::move(english)), Translation(std::move(translation)) {}
    std::string Text(const char* english) const override {
        return english == English ? Translation : english;
    }
    std::string Plural(const char* english, const char*, std::uint64_t) const override {
        return english;
    }

private:
    std::string English;
    std::string Translation;
};

// A toolkit's measure, as simple as can be checked by hand: each character is `face` percent of
// the font's pixels wide, and a caption needs 10 pixels more on a push button, 16 beside the mark
// of a radio button or check box. It notes each size and language it is asked for.
struct TFakeToolkit {
    int Face = 45;
    std::vector<std::pair<int, const TTextCatalogue*>> Asked;

    TCaptionWidths operator()(int pixels, const TTextCatalogue& texts) {
        Asked.emplace_back(pixels, &texts);
        TCaptionWidths widths{};
        for (std::size_t i = 0; i < FormControls.size(); ++i) {
            const TFormControl& c = FormControls[i];
            if (c.PictureOnly) {
                continue;
            }
            const auto characters = static_cast<int>(texts.Text(c.Caption).size());
            widths[i] =
                characters * pixels * Face / 100 + (c.Kind == TControlKind::PushButton ? 10 : 16);
        }
        return widths;
    }
};

TFormLayout TableLayout() {
    TFormLayout layout;
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        const TFormControl& c = FormControls[i];
        layout.Places[i] = {c.Left, c.Top, c.Width, c.Height};
    }
    return layout;
}

// 40 characters, where "process read-only files" has 23: at 11 pixels and 45% it needs
// 40 * 11 * 45 / 100 + 16 = 214 pixels, 85 more than the check box's 129.
const std::string LongCheckBoxCaption(40, 'x');

// The font is fitted to English, and no language is set smaller: a language whose captions do not
// fit widens the window, by just what its longest caption lacks, and never narrows it.
TEST(FitForm, SetsEveryLanguageAtEnglishsSizeAndWidensTheWindowForCaptionsThatDoNotFit) {
    const TEnglishTexts english;
    const TSomeTexts shorter("make 'new compressed' files", "neu");
    const TSomeTexts longer("process read-only files", LongCheckBoxCaption);
    struct TCase {
        const char* Name;
        int Face;
        const TTextCatalogue& Texts;
        int Pixels;
        int ClientWidth;
    };
    const TCase cases[] = {
        // "process read-only files", 23 characters: 23 * 11 * 45 / 100 + 16 = 129, just fits.
        {"English that fits at 11 pixels", 45, english, 11, 169},
        {"shorter captions", 45, shorter, 11, 169},
        {"a longer caption", 45, longer, 11, 169 + 85},
        // At 50% English fits at 9 pixels only (23 * 10 * 50 / 100 + 16 = 131), and the longer
        // check box caption needs 40 * 9 * 50 / 100 + 16 = 196, 67 more than 129.
        {"English on a wider face", 50, english, 9, 169},
        {"a longer caption on a wider face", 50, longer, 9, 169 + 67},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeToolkit toolkit{.Face = c.Face};
        const TFittedForm fitted = FitForm(c.Texts, std::ref(toolkit));
        EXPECT_EQ(fitted.FontPixels, c.Pixels);
        EXPECT_EQ(fitted.Layout.ClientWidth, c.ClientWidth);
        EXPECT_EQ(fitted.Layout.ClientHeight, FormClientHeight);
        if (c.ClientWidth == FormClientWidth) {
            EXPECT_EQ(fitted.Layout.Places, TableLayout().Places);
        }
        // The window is left with the language's captions at the chosen size.
        ASSERT_FALSE(toolkit.Asked.empty());
        EXPECT_EQ(toolkit.Asked.back().first, c.Pixels);
        EXPECT_EQ(toolkit.Asked.back().second, &c.Texts);
        const TCaptionWidths needed = toolkit(c.Pixels, c.Texts);
        for (std::size_t i = 0; i < FormControls.size(); ++i) {
            EXPECT_LE(needed[i], fitted.Layout.Places[i].Width) << FormControls[i].Name;
        }
    }
}

// English captions that do not fit even at the smallest size keep that size and widen the window.
TEST(FitForm, StopsAtTheSmallestSizeAndWidensTheWindowThere) {
    TFakeToolkit toolkit{.Face = 80};
    const TFittedForm fitted = FitForm(TEnglishTexts(), std::ref(toolkit));
    EXPECT_EQ(fitted.FontPixels, SmallestFontPixels);
    // "make 'new compressed' files": 27 * 8 * 80 / 100 + 16 = 188, 35 more than the radio
    // button's 153, where the check box lacks 34.
    EXPECT_EQ(fitted.Layout.ClientWidth, FormClientWidth + 35);
}

// The wider window keeps its rows and its margins: the controls that run to the right margin
// still do, the check boxes end where the About button starts as before, and the About button
// keeps its place at the right edge.
TEST(LayOutForm, WidensTheCaptionedControlsAndMovesTheAboutButtonWithTheRightEdge) {
    TCaptionWidths needed{};
    needed[fcCheckBox2] = 129 + 30;
    const TFormLayout layout = LayOutForm(needed);
    const TFormLayout table = TableLayout();
    EXPECT_EQ(layout.ClientWidth, FormClientWidth + 30);
    for (std::size_t i = 0; i < FormControls.size(); ++i) {
        SCOPED_TRACE(FormControls[i].Name);
        const TControlPlace& place = layout.Places[i];
        const TControlPlace& was = table.Places[i];
        EXPECT_EQ(place.Top, was.Top);
        EXPECT_EQ(place.Height, was.Height);
        EXPECT_EQ(layout.ClientWidth - (place.Left + place.Width),
                  FormClientWidth - (was.Left + was.Width))
            << "the right margin";
        if (FormControls[i].PictureOnly) {
            EXPECT_EQ(place.Width, was.Width);
        } else {
            EXPECT_EQ(place.Left, was.Left);
        }
    }
    const auto gapToAbout = [](const TFormLayout& l) {
        return l.Places[fcBitBtn1].Left -
               (l.Places[fcCheckBox1].Left + l.Places[fcCheckBox1].Width);
    };
    EXPECT_EQ(gapToAbout(layout), gapToAbout(table));
}

} // namespace
} // namespace fourmend
