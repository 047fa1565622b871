// SPDX-License-Identifier: GPL-3.0-or-later
// The engine catalog's number format in German, as the program wrote its
// numbers before the catalogs: a decimal comma, groups of three with a point;
// in English a decimal point and groups with a comma.
#include "texts/Catalog.h"
#include "texts/engine/EngineText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace lumtaris;

TEST(EngineText, GermanNumberFormat) {
    EXPECT_EQ(DecimalSeparator(), ",");
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {16384, "16.384"},
        {100000, "100.000"},
        {33554432, "33.554.432"},
        {-1234567, "-1.234.567"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GroupedWholeNumber(value), text) << value;
}

TEST(EngineText, EnglishNumberFormatAndBackToGerman) {
    texts::SetLanguage("en");
    EXPECT_EQ(DecimalSeparator(), ".");
    EXPECT_EQ(GroupedWholeNumber(16384), "16,384");
    EXPECT_EQ(GroupedWholeNumber(-1234567), "-1,234,567");
    EXPECT_EQ(EngineText("csv.field-separator"), ",");
    texts::SetLanguage("de");
    EXPECT_EQ(DecimalSeparator(), ",");
    EXPECT_EQ(GroupedWholeNumber(16384), "16.384");
}
