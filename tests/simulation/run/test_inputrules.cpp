// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the volume inputs, which the desktop's first page and the
// browser edition's inputs both follow, with their messages.
#include "simulation/run/InputRules.h"

#include <gtest/gtest.h>

namespace lumtaris {
namespace {

// One input text with the message expected from each check, where an empty message means the check
// has no objection. The two can disagree: "-1" passes while being typed, as a number may, but is
// out of range on entry.
struct VolumeCase {
    const char* text;
    const char* typing;
    const char* entry;
};

class VolumeChecks : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeChecks, GiveTheMessagesOfBothChecks) {
    EXPECT_EQ(VolumeTypingFault(GetParam().text), GetParam().typing);
    EXPECT_EQ(VolumeEntryFault(GetParam().text), GetParam().entry);
}

constexpr const char* kNotANumber = "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !";
constexpr const char* kMissing = "Bitte Wannenvolumen zwischen 0 und 1000 ml eingeben!";
constexpr const char* kOutOfRange = "Wannenvolumen nur zwischen 0 und 1000 ml!";

// No name generator is given, so the cases are named by position and a row inserted in the middle
// renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, VolumeChecks,
    testing::Values(VolumeCase{"", "", kMissing}, VolumeCase{"0", "", ""},
                    VolumeCase{"1000", "", ""}, VolumeCase{" 7", "", ""},
                    VolumeCase{"1001", "", kOutOfRange},
                    VolumeCase{"1a", kNotANumber, "'1a' ist kein gültiger Integerwert"},
                    VolumeCase{"-1", "", kOutOfRange},
                    VolumeCase{"-", kNotANumber, "'-' ist kein gültiger Integerwert"},
                    VolumeCase{"1,5", kNotANumber, "'1,5' ist kein gültiger Integerwert"},
                    VolumeCase{"12.5", "", "'12.5' ist kein gültiger Integerwert"}));

TEST(VolumeEntry, AcceptsWholeMlWithinTheRangeOnly) {
    EXPECT_EQ(CheckVolumeEntry(" 7").verdict, VolumeEntry::Accepted);
    EXPECT_EQ(CheckVolumeEntry(" 7").ml, 7);
    EXPECT_EQ(CheckVolumeEntry("1000").ml, 1000);
    // The notation decides before the range does: 1E3 would be 1000 and within bounds, yet it is
    // refused as not whole, while -1 converts and fails on its value.
    EXPECT_EQ(CheckVolumeEntry("1E3").verdict, VolumeEntry::NotWhole);
    EXPECT_EQ(CheckVolumeEntry("-1").verdict, VolumeEntry::OutOfRange);
    // Empty text has its own verdict, although the typing message is blank for it as for a number.
    EXPECT_EQ(CheckVolumeTyping(""), VolumeTyping::Empty);
    EXPECT_EQ(CheckVolumeTyping("1E3"), VolumeTyping::Number);
}

} // namespace
} // namespace lumtaris
