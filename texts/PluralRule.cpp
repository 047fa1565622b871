// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/PluralRule.h"

#include <algorithm>

namespace lumtaris::texts {

// A recursive descent over C's precedence levels, from ?: down to !.
class PluralParser {
public:
    // Nodes go straight into the caller's rule while parsing, and a node is named by its index
    // because nodes_ may move its storage as it grows.
    PluralParser(std::string_view text, PluralRule& rule) : text_(text), rule_(rule) {}

    // Both branches call Expression again, so a chain groups to the right: "a ? b : c ? d : e"
    // reads as a ? b : (c ? d : e). The result is the index of the node that stands for the whole
    // expression.
    int Expression() {
        const int condition = orLevel();
        if (!take("?"))
            return condition;
        const int yes = Expression();
        if (!take(":"))
            return fail("\":\" expected");
        const int no = Expression();
        return node({PluralRule::Op::Choice, 0, condition, yes, no});
    }

    bool AtEnd() {
        skipBlanks();
        return pos_ == text_.size();
    }
    const std::string& Error() const { return error_; }

private:
    using Op = PluralRule::Op;
    struct Level {
        std::string_view token;
        Op op;
    };

    // Each level passes the next tighter one as `next`, so the depth of the call decides the
    // precedence and no table of priorities is needed.
    int orLevel() { return binary({{"||", Op::Or}}, &PluralParser::andLevel); }
    int andLevel() { return binary({{"&&", Op::And}}, &PluralParser::equality); }
    int equality() { return binary({{"==", Op::Eq}, {"!=", Op::Ne}}, &PluralParser::relation); }
    int relation() {
        return binary({{"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt}, {">", Op::Gt}},
                      &PluralParser::sum);
    }
    int sum() { return binary({{"+", Op::Add}, {"-", Op::Sub}}, &PluralParser::product); }
    int product() {
        return binary({{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}}, &PluralParser::unary);
    }

    // Folds operators of one level to the left. For "n - 1 - 2" the first pass makes (n - 1),
    // which becomes `left` of the second pass, giving ((n - 1) - 2).
    int binary(std::initializer_list<Level> levels, int (PluralParser::*next)()) {
        int left = (this->*next)();
        // The loop runs until no token of this level follows; a fault ends it too, since the rest
        // of the text has no meaning then.
        for (bool found = true; found && error_.empty();) {
            found = false;
            for (const Level& level : levels) {
                // "!=" is not "!" and "<=" not "<": the longer tokens are listed first.
                if (take(level.token)) {
                    const int right = (this->*next)();
                    left = node({level.op, 0, left, right});
                    found = true;
                    break;
                }
            }
        }
        return left;
    }

    int unary() {
        skipBlanks();
        // A "!" directly before "=" is not taken as a negation. The recursion allows "!!n", and as
        // it stays below the binary levels, "!n % 10" is (!n) % 10.
        if (pos_ < text_.size() && text_[pos_] == '!' &&
            (pos_ + 1 == text_.size() || text_[pos_ + 1] != '=')) {
            ++pos_;
            return node({Op::Not, 0, unary()});
        }
        return primary();
    }

    int primary() {
        skipBlanks();
        // Parentheses leave no node of their own: the grouping lives on in the shape of the tree.
        if (take("(")) {
            const int inner = Expression();
            if (!take(")"))
                return fail("\")\" expected");
            return inner;
        }
        if (pos_ < text_.size() && text_[pos_] == 'n') {
            ++pos_;
            return node({Op::N});
        }
        if (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            std::uint64_t value = 0;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                value = value * 10 + static_cast<std::uint64_t>(text_[pos_++] - '0');
            return node({Op::Number, value});
        }
        return fail("n, a number or \"(\" expected");
    }

    // Skips blanks even when the token does not follow, which is harmless as blanks mean nothing
    // here. pos_ never passes the end of the text, so substr cannot throw and merely gives a
    // shorter piece there.
    bool take(std::string_view token) {
        skipBlanks();
        if (text_.substr(pos_, token.size()) != token)
            return false;
        pos_ += token.size();
        return true;
    }
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Children are appended before their parent, so a parsed node refers only to lower indices and
    // the recursive walks over the tree come to an end.
    int node(PluralRule::Node n) {
        rule_.nodes_.push_back(n);
        return static_cast<int>(rule_.nodes_.size()) - 1;
    }
    // Keeps the first message only, as later ones are mere consequences. The Number node it
    // returns, with value 0, gives callers a valid index so that they can unwind without checks;
    // Parse throws the rule away afterwards.
    int fail(const char* message) {
        if (error_.empty())
            error_ = std::string(message) + " at \"" + std::string(text_.substr(pos_)) + "\"";
        return node({Op::Number});
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    PluralRule& rule_;
    std::string error_;
};

// The tree of n != 1: node 0 is n, node 1 the number 1, node 2 compares them with a = 0 and b = 1.
// For n = 1 it gives form 0, for n = 5 form 1.
PluralRule::PluralRule() : nodes_{{Op::N}, {Op::Number, 1}, {Op::Ne, 0, 0, 1}}, root_(2) {}

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "name=value" of the field's parts separated by ";".
std::optional<std::string_view> part(std::string_view field, std::string_view name) {
    while (!field.empty()) {
        const auto end = field.find(';');
        const std::string_view item = trimmed(field.substr(0, end));
        // Only the first "=" separates name from value, so those in "plural=(n == 1)" stay in the
        // formula. The whole name is compared, so "plural" does not match "nplurals".
        const auto equals = item.find('=');
        if (equals != std::string_view::npos && trimmed(item.substr(0, equals)) == name)
            return trimmed(item.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        field.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<PluralRule> PluralRule::Parse(std::string_view field, std::string* error) {
    auto refuse = [&](std::string message) -> std::optional<PluralRule> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    const auto count = part(field, "nplurals");
    const auto formula = part(field, "plural");
    if (!count || !formula)
        return refuse("Plural-Forms needs nplurals=...; plural=...;");
    // Exactly one digit is accepted, so "10" and "02" are refused by their length. The test for an
    // empty value must come before the access to its first character.
    if (count->empty() || count->size() > 1 || (*count)[0] < '1' || (*count)[0] > '6')
        return refuse("nplurals must be 1 to 6, not " + std::string(*count));
    PluralRule rule;
    // The default constructor has filled in the nodes of n != 1; they must go before the parser
    // appends its own.
    rule.nodes_.clear();
    rule.formCount_ = (*count)[0] - '0';
    PluralParser parser(*formula, rule);
    rule.root_ = parser.Expression();
    // Expression stops at the first thing it cannot use, so "n 1" parses as n and only AtEnd
    // notices the rest. After a parse fault the parser's own message is reported instead.
    if (parser.Error().empty() && !parser.AtEnd())
        return refuse("text after the formula: \"" + std::string(*formula) + "\"");
    if (!parser.Error().empty())
        return refuse("plural formula: " + parser.Error());
    return rule;
}

// A formula may give more than the forms there are: with nplurals=2 and plural=n, n = 7 evaluates
// to 7 and is cut to form 1. formCount_ is at least 1, so the limit is never negative.
int PluralRule::FormFor(std::uint64_t n) const {
    const std::uint64_t form = evaluate(root_, n);
    return static_cast<int>(std::min<std::uint64_t>(form, formCount_ - 1));
}

std::uint64_t PluralRule::evaluate(int index, std::uint64_t n) const {
    const Node& node = nodes_[index];
    // The operands are lambdas so that ||, && and ?: evaluate only the side they need, as in C.
    auto a = [&] { return evaluate(node.a, n); };
    auto b = [&] { return evaluate(node.b, n); };
    switch (node.op) {
    case Op::Number:
        return node.value;
    case Op::N:
        return n;
    case Op::Not:
        return !a();
    case Op::Or:
        return a() || b();
    case Op::And:
        return a() && b();
    case Op::Eq:
        return a() == b();
    case Op::Ne:
        return a() != b();
    case Op::Lt:
        return a() < b();
    case Op::Gt:
        return a() > b();
    case Op::Le:
        return a() <= b();
    case Op::Ge:
        return a() >= b();
    case Op::Add:
        return a() + b();
    case Op::Sub:
        // Unsigned arithmetic wraps: for n = 0, n - 1 is the largest 64-bit value, which FormFor
        // then cuts to the last form.
        return a() - b();
    case Op::Mul:
        return a() * b();
    case Op::Div: {
        // The divisor is evaluated first, as an integer division by zero is undefined in C++; here
        // it gives 0, for % as well.
        const std::uint64_t divisor = b();
        return divisor == 0 ? 0 : a() / divisor;
    }
    case Op::Mod: {
        const std::uint64_t divisor = b();
        return divisor == 0 ? 0 : a() % divisor;
    }
    case Op::Choice:
        return a() ? b() : evaluate(node.c, n);
    }
    return 0;
}

std::string PluralRule::CppExpression() const {
    return write(root_, false);
}
std::string PluralRule::JsExpression() const {
    return write(root_, true);
}

// Every infix expression gets its own parentheses, so the target language's precedence plays no
// part. The default rule becomes "(n != 1)" in C++ and "((n != 1) ? 1 : 0)" in JavaScript.
std::string PluralRule::write(int index, bool js) const {
    const Node& node = nodes_[index];
    auto w = [&](int child) { return write(child, js); };
    auto infix = [&](const char* op) { return "(" + w(node.a) + " " + op + " " + w(node.b) + ")"; };
    // In JavaScript a comparison or a logical operator gives a Boolean.
    auto truth = [&](const std::string& expression) {
        return js ? "(" + expression + " ? 1 : 0)" : expression;
    };
    switch (node.op) {
    case Op::Number:
        return std::to_string(node.value);
    case Op::N:
        return "n";
    case Op::Not:
        return truth("!" + w(node.a));
    case Op::Or:
        return truth(infix("||"));
    case Op::And:
        return truth(infix("&&"));
    case Op::Eq:
        return truth(infix("=="));
    case Op::Ne:
        return truth(infix("!="));
    case Op::Lt:
        return truth(infix("<"));
    case Op::Gt:
        return truth(infix(">"));
    case Op::Le:
        return truth(infix("<="));
    case Op::Ge:
        return truth(infix(">="));
    case Op::Add:
        return infix("+");
    case Op::Sub:
        return infix("-");
    case Op::Mul:
        return infix("*");
    case Op::Div:
        // JavaScript divides as floating point: 7 / 2 is 3.5 there, and Math.trunc brings it back
        // to C's 3.
        return js ? "Math.trunc(" + w(node.a) + " / " + w(node.b) + ")" : infix("/");
    case Op::Mod:
        return infix("%");
    case Op::Choice:
        return "(" + w(node.a) + " ? " + w(node.b) + " : " + w(node.c) + ")";
    }
    return "0";
}

} // namespace lumtaris::texts
