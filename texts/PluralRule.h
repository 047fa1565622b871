// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris::texts {

// A catalog's rule for its plural forms, the header field "Plural-Forms" of
// gettext: "nplurals=2; plural=(n != 1);". The formula is C's integer
// arithmetic over n (?:, ||, &&, comparisons, + - * / %, !, parentheses).
class PluralRule {
public:
    // German's and English's rule: one form for 1, the other for the rest.
    PluralRule();

    // The rule of a header field; std::nullopt and the fault in *error when
    // the field cannot be read.
    static std::optional<PluralRule> Parse(std::string_view field, std::string* error = nullptr);

    int FormCount() const { return formCount_; }
    // The form for n, always below FormCount().
    int FormFor(std::uint64_t n) const;

    // The formula as a C++ and as a JavaScript expression over n, giving the
    // form's number (in JavaScript a comparison is a Boolean, and / does not
    // round towards zero, so both are written out there).
    std::string CppExpression() const;
    std::string JsExpression() const;

private:
    enum class Op : std::uint8_t {
        Number,
        N,
        Not,
        Or,
        And,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        Choice
    };
    struct Node {
        Op op;
        std::uint64_t value = 0; // for Number
        int a = -1, b = -1, c = -1;
    };
    friend class PluralParser;

    std::uint64_t evaluate(int node, std::uint64_t n) const;
    std::string write(int node, bool js) const;

    int formCount_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
};

} // namespace lumtaris::texts
