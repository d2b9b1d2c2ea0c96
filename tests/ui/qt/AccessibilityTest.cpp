// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormTable.h"
#include "PosixFileServices.h"
#include "Unit1.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace fourmend {
namespace {

// The texts as they are written, which these tests read.
const TEnglishTexts English;

struct TAccessibleControl {
    QAccessible::Role Role;
    QString Name;
    QString Description;
};

QAccessible::Role RoleOf(TControlKind kind) {
    switch (kind) {
    case TControlKind::PushButton:
        return QAccessible::Button;
    case TControlKind::RadioButton:
        return QAccessible::RadioButton;
    case TControlKind::CheckBox:
        return QAccessible::CheckBox;
    }
    return QAccessible::NoRole;
}

// What a screen reader learns of the window through the accessibility tree (AT-SPI reads the same
// interfaces): each control's role, its name, and its hint as the description, in tab order.
TEST(AccessibilityTest, EveryControlHasItsRoleNameAndHint) {
    std::vector<TAccessibleControl> expected;
    for (const TFormControl& control : FormControls) {
        // A control that shows its picture alone is named by its caption all the same.
        expected.push_back({RoleOf(control.Kind), QString::fromUtf8(control.Caption),
                            QString::fromUtf8(control.Hint)});
    }
    TPosixFileServices services;
    TForm1 form(services, English);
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
