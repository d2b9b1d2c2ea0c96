// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fourmend {

// Which plural form of a catalogue a number takes: the "plural=" expression of a catalogue's
// Plural-Forms header, a C expression in n (numbers, n, ! * / % + - < > <= >= == != && || ?:
// and brackets), evaluated as gettext does, in unsigned arithmetic.
class TPluralRule {
public:
    // The rule of an expression, or none for one that is not well formed.
    static std::optional<TPluralRule> Parse(std::string_view expression);

    // The rule of "n != 1", as English and German have it.
    TPluralRule();

    // The form `n` takes (a division by zero counts as 0 rather than failing).
    std::uint64_t FormOf(std::uint64_t n) const;

    struct TNode;

private:
    explicit TPluralRule(std::shared_ptr<const TNode> root);
    std::shared_ptr<const TNode> Root;
};

// The rule and the number of forms a catalogue's header gives ("nplurals=2; plural=n != 1;"),
// or none when the header has no Plural-Forms line or one not well formed.
struct TPluralForms {
    std::uint64_t Count = 2;
    TPluralRule Rule;
};
std::optional<TPluralForms> PluralFormsOfHeader(std::string_view header);

} // namespace fourmend
