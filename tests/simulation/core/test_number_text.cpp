// SPDX-License-Identifier: GPL-3.0-or-later
// The number syntax of the volume edits and the whole-number conversion.
#include "simulation/core/NumberText.h"

#include <gtest/gtest.h>
#include <string>

namespace lumtaris {
namespace {

TEST(NumberSyntax, AcceptsWhatTheChangeCheckLetsThrough) {
    for (const char* text : {"0", "1000", "   7", "+5", "-5", "12.5", ".5", "-.5", "1E3", "1e3",
                             "1E+3", "1e-03", "12.5E3", "1.E3", "E3", "0000"}) {
        EXPECT_TRUE(IsNumberSyntax(text)) << '"' << text << '"';
    }
}

TEST(NumberSyntax, RefusesEverythingElse) {
    for (const char* text : {"",     " ",   "+",     "-",     " -",  "12.",  ".",    "-.",
                             "1E",   "1e+", "1E3.5", "1,5",   "7 ",  "1a",   "a",    "1..5",
                             "1.5.", "--1", "+-1",   "1 000", "\t1", "0x10", "1E3 ", "12.5e"}) {
        EXPECT_FALSE(IsNumberSyntax(text)) << '"' << text << '"';
    }
}

TEST(NumberSyntax, TypingOneKeyAtATime) {
    // 1000 passes at every keystroke; on the way to 12.5 or 1E3 the point
    // and the E are refused until a digit follows.
    for (const char* text : {"1", "10", "100", "1000", "12", "12.5", "1E3"})
        EXPECT_TRUE(IsNumberSyntax(text)) << text;
    for (const char* text : {"-", "12.", "1E", "1a"})
        EXPECT_FALSE(IsNumberSyntax(text)) << text;
}

TEST(WholeNumber, Conversion) {
    EXPECT_EQ(ParseWholeNumber("0"), 0);
    EXPECT_EQ(ParseWholeNumber("1000"), 1000);
    EXPECT_EQ(ParseWholeNumber(" 7"), 7);
    EXPECT_EQ(ParseWholeNumber("+7"), 7);
    EXPECT_EQ(ParseWholeNumber("-1"), -1);
    EXPECT_EQ(ParseWholeNumber("007"), 7);
    EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumber("-2147483648"), -2147483647 - 1);
    for (const char* text : {"", " ", "+", "-", "12.5", "1E3", "7 ", "1a", "- 1", "2147483648",
                             "-2147483649", "99999999999999999999", "\t1", "1,0"}) {
        EXPECT_EQ(ParseWholeNumber(text), std::nullopt) << '"' << text << '"';
    }
}

// The text stands as it was given, a "%1" in it too.
TEST(ConversionFault, QuotesTheRefusedText) {
    EXPECT_EQ(ConversionFaultText(ConversionKind::Integer, "12,5"),
              "'12,5' ist kein gültiger Integerwert");
    EXPECT_EQ(ConversionFaultText(ConversionKind::Real, "4x5%1"),
              "'4x5%1' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(ConversionFaultText(ConversionKind::Integer, ""), "'' ist kein gültiger Integerwert");
}

} // namespace
} // namespace lumtaris
