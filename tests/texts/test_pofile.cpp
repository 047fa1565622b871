// SPDX-License-Identifier: GPL-3.0-or-later
// The .po reader, the plural rules and the placeholders, each on the cases
// that translation tools write and the faults a hand edit makes.
#include "texts/Placeholders.h"
#include "texts/PluralRule.h"
#include "texts/PoFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumtaris::texts;

namespace {

const char* const kHeader = R"(msgid ""
msgstr ""
"Language: en\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

)";

PoFile parsed(const std::string& body) {
    return ParsePo(kHeader + body);
}

// Keeps the order in which the reader reports, which is not always the order of the lines, so the
// expected texts have to follow it.
std::string errorsOf(const PoFile& file) {
    std::string out;
    for (const PoError& error : file.errors)
        out += std::to_string(error.line) + ": " + error.message + "\n";
    return out;
}

} // namespace

TEST(PoFile, ReadsTheHeaderAndAnEntryWithItsNotes) {
    const PoFile file = parsed(R"(# the translator's note
#. The caption of the program information window.
#: about/Info_U.cpp:27
#, fuzzy, python-brace-format
msgctxt "about.info.caption"
msgid "Programminformation"
msgstr "Program information"
)");
    ASSERT_EQ(errorsOf(file), "");
    EXPECT_EQ(file.language, "en");
    EXPECT_EQ(file.pluralForms, "nplurals=2; plural=(n != 1);");
    ASSERT_EQ(file.entries.size(), 1u);
    const PoEntry& entry = file.entries[0];
    EXPECT_EQ(entry.context, "about.info.caption");
    EXPECT_EQ(entry.id, "Programminformation");
    EXPECT_EQ(entry.strings, std::vector<std::string>{"Program information"});
    EXPECT_EQ(entry.comments, std::vector<std::string>{"the translator's note"});
    EXPECT_EQ(entry.notes,
              std::vector<std::string>{"The caption of the program information window."});
    EXPECT_EQ(entry.flags, (std::vector<std::string>{"fuzzy", "python-brace-format"}));
    // The entry's line is that of its msgctxt, not of its first comment: the four comment lines
    // are 7 to 10.
    EXPECT_EQ(entry.line, 11u);
    EXPECT_FALSE(entry.IsTranslated()) << "fuzzy";
    // Find returns a pointer into `entries`, valid as long as that vector is, and matches the
    // whole key: the beginning "about.info" finds nothing.
    EXPECT_EQ(file.Find("about.info.caption"), &entry);
    EXPECT_EQ(file.Find("about.info"), nullptr);
}

TEST(PoFile, DecodesEscapesAndJoinsStringsOverLines) {
    const PoFile file = parsed(R"(msgctxt "a"
msgid ""
"Soll die Datei \"%1\"\n"
"ersetzt werden?"
msgstr "tab\there, back\\slash, \101\x42\7, \?\', end"

msgctxt "b"
msgid "Wanne 1"
msgstr ""
"  leading and"   
	" trailing blanks kept  "
)");
    ASSERT_EQ(errorsOf(file), "");
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].id, "Soll die Datei \"%1\"\nersetzt werden?");
    // In the msgstr, \101 is octal for 65, "A", \x42 is hexadecimal for "B", and \7 is the bell,
    // \a. The hexadecimal number ends at the next backslash.
    EXPECT_EQ(file.entries[0].strings[0], "tab\there, back\\slash, AB\a, ?', end");
    // Blanks inside the quotes belong to the text. The spaces after the first closing quote and
    // the tab before the next string do not, and they are no error either.
    EXPECT_EQ(file.entries[1].strings[0], "  leading and trailing blanks kept  ");
}

TEST(PoFile, ReadsPluralFormsAndSkipsObsoleteEntries) {
    const PoFile file = parsed(R"(#, python-brace-format
msgctxt "steps"
msgid "{n} Schritt"
msgid_plural "{n} Schritte"
msgstr[0] "{n} step"
msgstr[1] "{n} steps"

#. gone
#~ msgctxt "old"
#~ msgid "Alt"
#~ msgstr "Old"

msgctxt "tub"
msgid "Wanne"
msgstr ""
)");
    // The lines that begin with "#~" give neither an entry nor an error, so only "steps" and "tub"
    // are left.
    ASSERT_EQ(errorsOf(file), "");
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_TRUE(file.entries[0].HasPlural());
    EXPECT_EQ(file.entries[0].idPlural, "{n} Schritte");
    EXPECT_EQ(file.entries[0].strings, (std::vector<std::string>{"{n} step", "{n} steps"}));
    EXPECT_TRUE(file.entries[0].IsTranslated());
    EXPECT_EQ(file.entries[1].context, "tub");
    EXPECT_TRUE(file.entries[1].notes.empty()) << "the obsolete entry's note went with it";
    EXPECT_FALSE(file.entries[1].IsTranslated()) << "an empty msgstr is not translated";
}

TEST(PoFile, NamesEachFaultWithItsLine) {
    struct Case {
        const char* body;
        std::string expected;
    };
    // The header takes lines 1 to 6.
    const std::vector<Case> cases = {
        {"msgctxt \"a\"\nmsgid \"A\"\n\n", "7: an entry without msgstr\n"},
        {"msgctxt \"a\"\nmsgid \"A\n", "8: the string has no closing quote\n"
                                       "7: an entry without msgstr\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"\\q\"\n", "9: unknown escape \\q\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"B\" x\n", "9: text after the closing quote\n"},
        {"\"floating\"\n", "7: a string with no keyword before it\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgtxt \"B\"\n",
         "9: unknown keyword \"msgtxt\"\n7: an entry without msgstr\n"},
        {"msgid \"A\"\nmsgctxt \"a\"\nmsgstr \"B\"\n", "8: msgctxt must come first in its entry\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgid_plural \"As\"\nmsgstr \"B\"\n",
         "10: an entry with msgid_plural needs msgstr[0], msgstr[1], ...\n"
         "7: an entry without msgstr\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgid_plural \"As\"\nmsgstr[1] \"B\"\n",
         "10: msgstr[1] where msgstr[0] was due\n7: an entry without msgstr\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgstr[0] \"B\"\n",
         "9: msgstr[n] belongs to an entry with msgid_plural\n7: an entry without msgstr\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"B\"\n\nmsgctxt \"a\"\nmsgid \"A\"\nmsgstr \"C\"\n",
         "11: a second entry with the same msgctxt and msgid\n"},
        {"msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"\xC3\"\n", "0: the file is not valid UTF-8\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorsOf(parsed(c.body)), c.expected) << c.body;
}

TEST(PoFile, RefusesACatalogThatIsNotUtf8) {
    const PoFile file = ParsePo("msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                "charset=ISO-8859-1\\n\"\n");
    EXPECT_EQ(errorsOf(file), "1: the catalog must be UTF-8, not ISO-8859-1\n");
}

TEST(PluralRule, GivesEachLanguagesFormForN) {
    struct Case {
        const char* field;
        std::vector<int> formsFor0To5And11And22And101;
    };
    // In the fourth formula 22 takes form 1, as 22%10 is 2 and 22%100 is at least 20, while 101
    // ends in 1 and takes form 2. In the fifth, 101 takes form 0, but 11 does not because of
    // n%100!=11. The last formula needs whole-number division: 5/2*2 is 4, not 5, so it gives 1.
    const std::vector<Case> cases = {
        {"nplurals=2; plural=(n != 1);", {1, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=2; plural=n>1;", {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=1; plural=0;", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {2, 0, 1, 1, 1, 2, 2, 1, 2}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 "
         ": 2);",
         {2, 0, 1, 1, 1, 1, 2, 1, 0}},
        // A formula that gives more than the forms there are takes the last.
        {"nplurals=2; plural=n;", {0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=2; plural=!(n/2*2 == n);", {0, 1, 0, 1, 0, 1, 1, 0, 1}},
    };
    // Must keep the order of the expected forms; a new number here needs one more form in each
    // case.
    const std::vector<std::uint64_t> ns = {0, 1, 2, 3, 4, 5, 11, 22, 101};
    for (const Case& c : cases) {
        std::string error;
        const auto rule = PluralRule::Parse(c.field, &error);
        ASSERT_TRUE(rule) << c.field << ": " << error;
        std::vector<int> forms;
        for (const std::uint64_t n : ns)
            forms.push_back(rule->FormFor(n));
        EXPECT_EQ(forms, c.formsFor0To5And11And22And101) << c.field;
    }
}

TEST(PluralRule, WritesItsFormulaForCppAndJavaScript) {
    // Division and comparison are where the two languages differ. 25 / 10 is 2 for C++ integers
    // but 2.5 in JavaScript, hence Math.trunc, and a JavaScript comparison gives a boolean, hence
    // "? 1 : 0". The brackets around each operation leave nothing to operator precedence.
    const auto rule = PluralRule::Parse("nplurals=3; plural=n==1 ? 0 : n/10%10 != 1 ? 1 : 2;");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->CppExpression(), "((n == 1) ? 0 : ((((n / 10) % 10) != 1) ? 1 : 2))");
    EXPECT_EQ(rule->JsExpression(),
              "(((n == 1) ? 1 : 0) ? 0 : ((((Math.trunc(n / 10) % 10) != 1) ? 1 : 0) ? 1 : 2))");
    EXPECT_EQ(PluralRule().CppExpression(), "(n != 1)");
}

TEST(PluralRule, RefusesWhatItCannotRead) {
    // In order: no nplurals, no plural, no forms at all, an open bracket, a missing operand, a
    // lone "!" and a variable other than n.
    for (const char* field :
         {"plural=(n != 1);", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=2; plural=(n != 1;",
          "nplurals=2; plural=n != ;", "nplurals=2; plural=n ! 1;", "nplurals=2; plural=m;"}) {
        // New for each field, so that a message left from the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(PluralRule::Parse(field, &error)) << field;
        EXPECT_FALSE(error.empty()) << field;
    }
}

TEST(Placeholders, FindsNamesBracesAndFaults) {
    const Placeholders found = FindPlaceholders("{step}: {v1} ml, {v2} ml, {{not}} {step}");
    // Names come in the order of the text and repeat when they occur twice. The doubled braces of
    // {{not}} stand for braces and give no name.
    EXPECT_EQ(found.names, (std::vector<std::string>{"step", "v1", "v2", "step"}));
    EXPECT_EQ(found.fault, "");
    EXPECT_TRUE(FindPlaceholders("K = (RS1/RS2)²").names.empty());
    for (const char* faulty : {"{Step}", "{1}", "{step", "a } b", "{ step }", "{}"})
        EXPECT_NE(FindPlaceholders(faulty).fault, "") << faulty;
}

TEST(Placeholders, FillsEveryOccurrenceAndLeavesAnUnknownOneStanding) {
    // {{v1}} becomes the plain text {v1} and is not filled, although v1 has a value.
    EXPECT_EQ(FillPlaceholders("Schritt {step}: Wanne 1 {v1} ml, {{v1}} {step}",
                               {{"step", "3"}, {"v1", "214,60"}}),
              "Schritt 3: Wanne 1 214,60 ml, {v1} 3");
    // One pass over the text: {a} puts out its value "{b}" as it stands, and the text's own {b}
    // has no value and stays, which gives "{b}{b}".
    EXPECT_EQ(FillPlaceholders("{a}{b}", {{"a", "{b}"}}), "{b}{b}") << "a value is not read again";
    EXPECT_EQ(FillPlaceholders("{missing} ml", {}), "{missing} ml");
    EXPECT_EQ(FillPlaceholders("", {{"a", "x"}}), "");
}
