// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PluralRule.h"

#include <array>
#include <string>
#include <vector>

namespace fourmend {

// One operation of the expression: a number, n, or an operator over up to three operands.
struct TPluralRule::TNode {
    // The kind decides which operands are set: none for nkNumber and nkN, one for nkNot, two for
    // nkBinary, three for nkChoice. Evaluate relies on this and doesn't test them for null.
    enum TKind { nkNumber, nkN, nkNot, nkBinary, nkChoice } Kind = nkNumber;
    // Views a string literal, never the parsed text, so a rule may outlive the header it came
    // from.
    std::string_view Operator;
    std::uint64_t Value = 0;
    std::array<std::shared_ptr<const TNode>, 3> Operands;
};

namespace {

using TNode = TPluralRule::TNode;
using TNodePtr = std::shared_ptr<const TNode>;

// The binary operators by binding, loosest first, as C has them.
const std::vector<std::vector<std::string_view>> BinaryLevels = {
    {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"},
};

// A recursive-descent parser that gives up (returns null) at the first thing it cannot read.
// Nesting is bounded, so that a hostile catalogue cannot exhaust the stack.
class TParser {
public:
    explicit TParser(std::string_view text) : Text(text) {}

    TNodePtr Whole() {
        TNodePtr root = Choice();
        SkipSpace();
        // Anything left over makes the whole expression invalid: "n 1" parses n, stops at the 1
        // and gives null.
        return Position == Text.size() ? root : nullptr;
    }

private:
    // Brackets, "!" and the two branches of "?:" each take one level, and so does the outermost
    // expression: 63 nested brackets around n are read, 64 are not.
    static constexpr int MaxDepth = 64;

    void SkipSpace() {
        while (Position < Text.size() && (Text[Position] == ' ' || Text[Position] == '\t' ||
                                          Text[Position] == '\n' || Text[Position] == '\r')) {
            ++Position;
        }
    }

    bool Take(std::string_view token) {
        SkipSpace();
        // substr shortens the piece at the end of the text, so a token that no longer fits simply
        // differs.
        if (Text.substr(Position, token.size()) != token) {
            return false;
        }
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && Position + 1 < Text.size() && Text[Position + 1] == '=' &&
            (token == "<" || token == ">" || token == "!")) {
            return false;
        }
        Position += token.size();
        return true;
    }

    TNodePtr Choice() {
        // The early returns leave Depth raised. That doesn't matter, since a null is passed all
        // the way up to Whole and ends the parse.
        if (++Depth > MaxDepth) {
            return nullptr;
        }
        TNodePtr condition = Binary(0);
        if (condition && Take("?")) {
            TNodePtr then = Choice();
            if (!then || !Take(":")) {
                return nullptr;
            }
            // Reading the last branch as a full choice groups "?:" to the right, as in C: "n==1 ?
            // 0 : n==2 ? 1 : 2" has a second choice as its last operand and gives 1 for n = 2.
            TNodePtr otherwise = Choice();
            if (!otherwise) {
                return nullptr;
            }
            condition = std::make_shared<const TNode>(
                TNode{TNode::nkChoice, "?", 0, {condition, then, otherwise}});
        }
        --Depth;
        return condition;
    }

    // Reads a chain of operators of one level, taking its operands from the next tighter level;
    // past the tightest comes Unary. A caller starts with level 0 to get all of them.
    TNodePtr Binary(std::size_t level) {
        if (level == BinaryLevels.size()) {
            return Unary();
        }
        TNodePtr left = Binary(level + 1);
        while (left) {
            std::string_view found;
            for (const std::string_view op : BinaryLevels[level]) {
                if (Take(op)) {
                    found = op;
                    break;
                }
            }
            // No operator of this level follows, so the looser levels further up get to try the
            // same place.
            if (found.empty()) {
                break;
            }
            TNodePtr right = Binary(level + 1);
            if (!right) {
                return nullptr;
            }
            // What has been read so far becomes the left operand, which groups to the left: "10 -
            // 4 - 3" is (10 - 4) - 3 = 3.
            left = std::make_shared<const TNode>(
                TNode{TNode::nkBinary, found, 0, {left, right, nullptr}});
        }
        return left;
    }

    TNodePtr Unary() {
        if (Take("!")) {
            if (++Depth > MaxDepth) {
                return nullptr;
            }
            // The operand is again a Unary, so "!" binds tighter than the binary operators: "!n ==
            // 0" means (!n) == 0 and gives 1 for n = 5.
            TNodePtr operand = Unary();
            --Depth;
            return operand ? std::make_shared<const TNode>(
                                 TNode{TNode::nkNot, "!", 0, {operand, nullptr, nullptr}})
                           : nullptr;
        }
        if (Take("(")) {
            TNodePtr inner = Choice();
            // Brackets need no node of their own; the shape of the tree already holds the
            // grouping.
            return inner && Take(")") ? inner : nullptr;
        }
        SkipSpace();
        if (Position < Text.size() && Text[Position] == 'n') {
            ++Position;
            return std::make_shared<const TNode>(TNode{TNode::nkN, "n", 0, {}});
        }
        std::uint64_t value = 0;
        const std::size_t start = Position;
        // Eighteen digits stay below 10^18 and so fit into 64 bits. A nineteenth is left unread,
        // and as no operator starts with a digit, the parse then fails.
        while (Position < Text.size() && Text[Position] >= '0' && Text[Position] <= '9' &&
               Position - start < 18) {
            value = value * 10 + static_cast<std::uint64_t>(Text[Position] - '0');
            ++Position;
        }
        // The end of the text and characters that start no operand arrive here too.
        if (Position == start) {
            return nullptr;
        }
        return std::make_shared<const TNode>(TNode{TNode::nkNumber, "", value, {}});
    }

    std::string_view Text;
    std::size_t Position = 0;
    int Depth = 0;
};

// Walks the tree from the root, taking operands before their operator. Comparisons and logical
// operators give 1 or 0, so a rule such as "n != 1" yields a form number directly.
std::uint64_t Evaluate(const TNode& node, std::uint64_t n) {
    switch (node.Kind) {
    case TNode::nkNumber:
        return node.Value;
    case TNode::nkN:
        return n;
    case TNode::nkNot:
        return Evaluate(*node.Operands[0], n) == 0 ? 1 : 0;
    case TNode::nkChoice:
        return Evaluate(*node.Operands[0], n) != 0 ? Evaluate(*node.Operands[1], n)
                                                   : Evaluate(*node.Operands[2], n);
    case TNode::nkBinary:
        break;
    }
    const std::string_view op = node.Operator;
    const std::uint64_t left = Evaluate(*node.Operands[0], n);
    // && and || look at their right side only when C would.
    if (op == "&&") {
        return left != 0 && Evaluate(*node.Operands[1], n) != 0 ? 1 : 0;
    }
    if (op == "||") {
        return left != 0 || Evaluate(*node.Operands[1], n) != 0 ? 1 : 0;
    }
    const std::uint64_t right = Evaluate(*node.Operands[1], n);
    if (op == "==")
        return left == right ? 1 : 0;
    if (op == "!=")
        return left != right ? 1 : 0;
    if (op == "<")
        return left < right ? 1 : 0;
    if (op == ">")
        return left > right ? 1 : 0;
    if (op == "<=")
        return left <= right ? 1 : 0;
    if (op == ">=")
        return left >= right ? 1 : 0;
    if (op == "+")
        return left + right;
    // Below zero this wraps around: with n = 1, "n - 2" is 2^64 - 1, and "n - 2 < 3" is therefore
    // 0.
    if (op == "-")
        return left - right;
    if (op == "*")
        return left * right;
    if (op == "/")
        return right == 0 ? 0 : left / right;
    // The operators tested above leave only "%" of those the parser accepts.
    return right == 0 ? 0 : left % right;
}

// The value after "name=" in a header line's "a=..; b=..;" list, without the ';'.
std::optional<std::string_view> Field(std::string_view line, std::string_view name) {
    std::size_t at = 0;
    while ((at = line.find(name, at)) != std::string_view::npos) {
        // Without this test "plural" would be found inside "nplurals": in "nplurals=2; plural=n !=
        // 1;" the hit at 1 follows an 'n' and is passed over, and the one after "; " is taken.
        const bool startsWord = at == 0 || line[at - 1] == ' ' || line[at - 1] == ';' ||
                                line[at - 1] == ':' || line[at - 1] == '\t';
        std::size_t after = at + name.size();
        while (after < line.size() && line[after] == ' ') {
            ++after;
        }
        if (startsWord && after < line.size() && line[after] == '=') {
            // The last field may lack its ';' and then runs to the end of the line.
            const std::size_t end = line.find(';', after + 1);
            return line.substr(after + 1, end == std::string_view::npos ? std::string_view::npos
                                                                        : end - after - 1);
        }
        at = after;
    }
    return std::nullopt;
}

} // namespace

// The result can be dereferenced unchecked because this fixed expression is well formed.
TPluralRule::TPluralRule() : TPluralRule(*Parse("n != 1")) {}

TPluralRule::TPluralRule(std::shared_ptr<const TNode> root) : Root(std::move(root)) {}

std::optional<TPluralRule> TPluralRule::Parse(std::string_view expression) {
    TNodePtr root = TParser(expression).Whole();
    if (!root) {
        return std::nullopt;
    }
    return TPluralRule(std::move(root));
}

// The result isn't limited to the catalogue's number of forms; callers have to compare it with
// TPluralForms::Count.
std::uint64_t TPluralRule::FormOf(std::uint64_t n) const {
    return Evaluate(*Root, n);
}

std::optional<TPluralForms> PluralFormsOfHeader(std::string_view header) {
    constexpr std::string_view Key = "Plural-Forms:";
    std::size_t lineStart = 0;
    while (lineStart < header.size()) {
        std::size_t lineEnd = header.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = header.size();
        }
        const std::string_view line = header.substr(lineStart, lineEnd - lineStart);
        // Moved on before the line is looked at, so that the continue below can't repeat it.
        lineStart = lineEnd + 1;
        if (!line.starts_with(Key)) {
            continue;
        }
        const auto count = Field(line.substr(Key.size()), "nplurals");
        const auto expression = Field(line.substr(Key.size()), "plural");
        if (!count || !expression) {
            // The first Plural-Forms line decides; later ones are not tried when it is unusable.
            return std::nullopt;
        }
        std::uint64_t forms = 0;
        for (const char c : *count) {
            if (c == ' ') {
                continue;
            }
            // Tested before another digit is added, so forms never exceeds 1000 * 10 + 9 = 10009
            // and can't overflow.
            if (c < '0' || c > '9' || forms > 1000) {
                return std::nullopt;
            }
            forms = forms * 10 + static_cast<std::uint64_t>(c - '0');
        }
        auto rule = TPluralRule::Parse(*expression);
        // Zero also stands for a value without digits, as in "nplurals=;".
        if (forms == 0 || !rule) {
            return std::nullopt;
        }
        return TPluralForms{forms, std::move(*rule)};
    }
    return std::nullopt;
}

} // namespace fourmend
