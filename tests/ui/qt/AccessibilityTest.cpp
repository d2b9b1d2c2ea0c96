// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PosixFileServices.h"
#include "Unit1.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

struct TAccessibleControl {
    QAccessible::Role Role;
    QString Name;
    QString Description;
};

// What a screen reader learns of the window through the accessibility tree (AT-SPI reads the same
// interfaces): each control's role, its name, and its hint as the description, in tab order.
TEST(AccessibilityTest, EveryControlHasItsRoleNameAndHint) {
    const std::vector<TAccessibleControl> expected = {
        {QAccessible::Button, "Open DivX-Files",
         "Opens a dialog box to select DivXMPG4-files (DivX-Low/DIV3) to set to equal video "
         "format"},
        {QAccessible::Button, "Make DivX-Files equal",
         "Sets selected files to equal video mode (select mode below)"},
        {QAccessible::RadioButton, "make 'captured' files",
         "Writes 'DIV3' at position $70 which indicates the file to be a 'directly captured' one"},
        {QAccessible::RadioButton, "make 'new compressed' files",
         "Writes 'div3' at position $70 which indicates the file to be a 'new compressed' one"},
        {QAccessible::CheckBox, "keep file date",
         "Keeps the file date instead of changing it to the actual moment"},
        {QAccessible::CheckBox, "process read-only files",
         "Allows processing files with attribute 'read-only'"},
        // The About button shows only its picture; its name is what a screen reader says.
        {QAccessible::Button, "About Fourmend", "About Fourmend"},
    };
    TPosixFileServices services;
    TForm1 form(services);
    form.show();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "Fourmend");
    std::vector<TAccessibleControl> found;
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        found.push_back(
            {child->role(), child->text(QAccessible::Name), child->text(QAccessible::Description)});
    }
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Name.toStdString());
        EXPECT_EQ(found[i].Role, expected[i].Role);
        EXPECT_EQ(found[i].Name, expected[i].Name);
        EXPECT_EQ(found[i].Description, expected[i].Description);
    }
}

} // namespace
} // namespace fourmend
