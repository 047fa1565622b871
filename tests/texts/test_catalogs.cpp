// SPDX-License-Identifier: GPL-3.0-or-later
// Every catalog of texts/ against its German file (the pseudo-language the
// build makes of it too), the checks themselves on small catalogs with one
// fault each, the pseudo-language's texts, and the compiled lookup of the
// tests' own catalog (tests/texts/catalog: German, English with a text left
// out and one fuzzy, Polish with three plural forms).
#include "tests/texts/catalog/TestCatalog.h"
#include "texts/CatalogFile.h"
#include "texts/Pseudo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumtaris::texts;
namespace fs = std::filesystem;

namespace {

// Ends each line with a line feed, so no problems at all give "" and two give "a\nb\n". The tests
// compare the whole text, so one problem more than expected fails them and shows in full in the
// failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

CatalogFile catalog(const std::string& language, const std::string& body) {
    CatalogFile file;
    file.language = language;
    file.path = language + ".po";
    file.po = ParsePo("msgid \"\"\nmsgstr \"Language: " + language + "\\n\"\n\n" + body);
    return file;
}

// Three shapes of entry: a plain text, one with two placeholders and one with plural forms. Each
// msgstr repeats its msgid, because ProblemsAgainstGerman demands that of a German catalog.
const char* const kGermanBody = R"(msgctxt "tub"
msgid "Wanne"
msgstr "Wanne"

#, python-brace-format
msgctxt "step"
msgid "Schritt {step}: {v1} ml"
msgstr "Schritt {step}: {v1} ml"

#, python-brace-format
msgctxt "steps"
msgid "{n} Schritt"
msgid_plural "{n} Schritte"
msgstr[0] "{n} Schritt"
msgstr[1] "{n} Schritte"
)";

// English for the German above, with the step's entry left to each case.
std::string english(const std::string& stepEntry) {
    return "msgctxt \"tub\"\nmsgid \"Wanne\"\nmsgstr \"tub\"\n\n" + stepEntry +
           "\n#, python-brace-format\nmsgctxt \"steps\"\nmsgid \"{n} Schritt\"\n"
           "msgid_plural \"{n} Schritte\"\nmsgstr[0] \"one step\"\nmsgstr[1] \"{n} steps\"\n";
}

const char* const kStep =
    "#, python-brace-format\nmsgctxt \"step\"\nmsgid \"Schritt {step}: {v1} ml\"\n";

// The .po files of a catalog folder, and those the build made for it.
std::vector<fs::path> catalogFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // The build folder mirrors the source tree below "generated": texts/engine in the sources
    // becomes generated/texts/engine there.
    const fs::path made =
        fs::path(LUMTARIS_BINARY_DIR) / "generated" / fs::relative(folder, LUMTARIS_SOURCE_DIR);
    for (const fs::path& place : {folder, made}) {
        // The directory iterator throws on a missing folder, and a catalog for which the build
        // made nothing has no second one.
        if (!fs::is_directory(place))
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(place))
            if (file.path().extension() == ".po")
                files.push_back(file.path());
    }
    return files;
}

// Counts code points, not bytes, by leaving out the UTF-8 continuation bytes (10xxxxxx). "ü" is C3
// BC: C3 & C0 is C0 and counts, BC & C0 is 80 and does not, so the letter counts once.
std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Strips spaces only, not tabs or line breaks. A line of nothing but spaces gives "". In "
// Eintauchen " the first letter is at 2 and the last at 11, so ten characters remain.
std::string withoutBlanksAround(const std::string& line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Cuts the text at its first tab, so a shortcut as in "Vollbild\tF11" stays out of the comparison.
// The list starts with one empty line, so "" gives one line and not none, and a text that ends in
// a break gives an empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines{""};
    for (const char c : text.substr(0, text.find('\t'))) {
        if (c == '\n' || c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// What a pseudo-language's line fails of its German one: "" when it is the
// German line between "[" and "]" with "ẍ" among its words, 40 % longer.
std::string pseudoLineFault(const std::string& german, const std::string& pseudo) {
    const std::string words = withoutBlanksAround(german);
    const std::string marked = withoutBlanksAround(pseudo);
    if (words.empty())
        return marked.empty() ? "" : "a blank line filled";
    if (marked.size() < 2 || marked.front() != '[' || marked.back() != ']')
        return "not marked: " + marked;
    std::string unpadded = marked.substr(1, marked.size() - 2);
    // Each pass erases one mark and searches again from the start; the text gets shorter, so the
    // loop ends. The size is in bytes, as erase() counts them. This relies on the German text
    // having no "ẍ" of its own.
    for (std::size_t at; (at = unpadded.find("ẍ")) != std::string::npos;)
        unpadded.erase(at, std::string_view("ẍ").size());
    if (unpadded != words)
        return "not the German words: " + marked;
    // Whole-number form of "at least 40 % longer", with the two brackets counted in. "[Wanneẍẍ
    // &1]" has 12 characters for the 8 of "Wanne &1": 1200 is not below 8 * 140 = 1120. With one
    // "ẍ" fewer, 1100 would be.
    if (characterCount(marked) * 100 < characterCount(words) * (100 + kPseudoGrowthPercent))
        return "less than 40 % longer: " + marked;
    return "";
}

} // namespace

TEST(Catalogs, EveryCatalogHasEveryGermanKeyWithItsPlaceholders) {
    const fs::path root = fs::path(LUMTARIS_SOURCE_DIR) / "texts";
    int folders = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory())
            continue;
        SCOPED_TRACE(folder.path().string());
        const CatalogFile german = ReadCatalogFile((folder.path() / "de.po").string());
        // A faulty German file ends the whole test here, since the comparisons below would measure
        // the translations against it.
        ASSERT_EQ(joined(FileProblems(german)), "");
        ++folders;
        // de.po is itself one of these files, so the German catalog is also compared with itself,
        // which checks that each msgstr is its msgid.
        for (const fs::path& file : catalogFiles(folder.path())) {
            const CatalogFile translation = ReadCatalogFile(file.string());
            EXPECT_EQ(joined(FileProblems(translation)), "");
            EXPECT_EQ(joined(ToolProblems(translation)), "");
            EXPECT_EQ(joined(ProblemsAgainstGerman(german, translation)), "");
        }
    }
    // Without this count the test would pass on a folder in which it found nothing to check.
    EXPECT_GE(folders, 3) << "the engine's, the desktop's and the page's catalog";
}

TEST(Catalogs, ThePseudoLanguageIsEveryGermanTextLongerAndMarked) {
    int catalogs = 0;
    for (const char* folder : {"engine", "desktop"}) {
        const CatalogFile german =
            ReadCatalogFile((fs::path(LUMTARIS_SOURCE_DIR) / "texts" / folder / "de.po").string());
        const fs::path made = fs::path(LUMTARIS_BINARY_DIR) / "generated" / "texts" / folder /
                              (std::string(kPseudoLanguage) + ".po");
        const CatalogFile pseudo = ReadCatalogFile(made.string());
        ASSERT_EQ(joined(FileProblems(pseudo)), "") << made;
        ++catalogs;
        for (const PoEntry& entry : german.po.entries) {
            const PoEntry* found = pseudo.po.Find(entry.context);
            ASSERT_TRUE(found) << entry.context;
            for (std::size_t form = 0; form < entry.strings.size(); ++form) {
                const std::string& text = found->strings[form];
                // These texts are separators and the like that go into numbers and CSV files, so
                // brackets or padding would spoil the output.
                if (entry.context.starts_with("number.") || entry.context.starts_with("csv.")) {
                    EXPECT_EQ(text, entry.strings[form]) << "the number format stays German's";
                    continue;
                }
                const std::vector<std::string> germanLines = linesOf(entry.strings[form]);
                const std::vector<std::string> lines = linesOf(text);
                // Stops before the loop below, which uses one index for both lists.
                ASSERT_EQ(lines.size(), germanLines.size()) << entry.context;
                for (std::size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(pseudoLineFault(germanLines[i], lines[i]), "") << entry.context;
            }
        }
    }
    EXPECT_EQ(catalogs, 2);
}

// The brackets and padding together bring a line to 1.4 times its length, rounded up: "Zeile 1"
// has 7 characters, 9.8 becomes 10, so one "ẍ" joins the two brackets. Each line is padded by
// itself, blanks outside the words stay outside the brackets, and a text without words is left as
// it is.
TEST(Catalogs, PseudoTextKeepsBlanksPlaceholdersKeysAndShortcuts) {
    EXPECT_EQ(PseudoText("Wanne &1"), "[Wanneẍẍ &1]");
    EXPECT_EQ(PseudoText("  Eintauchen "), "  [Eintauchenẍẍ] ");
    EXPECT_EQ(PseudoText("Vollbild\tF11"), "[Vollbildẍẍ]\tF11");
    EXPECT_EQ(PseudoText("Zeile 1\n\nZeile 2"), "[Zeileẍ 1]\n\n[Zeileẍ 2]");
    EXPECT_EQ(PseudoText("{step}"), "[{step}ẍ]");
    EXPECT_EQ(PseudoText(""), "");
    EXPECT_EQ(PseudoText("   "), "   ");
}

TEST(Catalogs, ACompleteTranslationPasses) {
    const CatalogFile german = catalog("de", kGermanBody);
    EXPECT_EQ(joined(ProblemsAgainstGerman(german, german)), "");
    const CatalogFile translation =
        catalog("en", english(std::string(kStep) + "msgstr \"Step {step}: {v1} ml\"\n"));
    EXPECT_EQ(joined(FileProblems(translation)), "");
    EXPECT_EQ(joined(ProblemsAgainstGerman(german, translation)), "");
}

TEST(Catalogs, NamesWhatATranslationLacksOrHasBeyondGerman) {
    struct Case {
        const char* name;
        std::string stepEntry;
        std::string expected;
    };
    // Each expected text is the complete list of problems, so a case also shows that its fault
    // brings no others. A missing key has no line to name. The entry with an older msgid is still
    // found, because the match goes by msgctxt.
    const std::vector<Case> cases = {
        {"key missing", "", "en.po: \"step\" is missing\n"},
        {"placeholder renamed", std::string(kStep) + "msgstr \"Step {n}: {v1} ml\"\n",
         "en.po:9: \"step\": placeholders {n}, {v1}, German has {step}, {v1}\n"},
        {"placeholder left out", std::string(kStep) + "msgstr \"Step {step}\"\n",
         "en.po:9: \"step\": placeholders {step}, German has {step}, {v1}\n"},
        {"not translated", std::string(kStep) + "msgstr \"\"\n",
         "en.po:9: \"step\" is not translated\n"},
        {"fuzzy", "#, fuzzy\n" + std::string(kStep) + "msgstr \"Step {step}: {v1} ml\"\n",
         "en.po:10: \"step\" is not translated (fuzzy)\n"},
        {"translated from an older German text",
         "#, python-brace-format\nmsgctxt \"step\"\nmsgid \"Schritt {step}: {v1}\"\n"
         "msgstr \"Step {step}: {v1} ml\"\n",
         "en.po:9: \"step\": translated from another German text than today's (msgmerge it "
         "with the German catalog, then check the translation)\n"},
        {"plural forms where German has none",
         std::string(kStep) + "msgid_plural \"x\"\nmsgstr[0] \"Step {step}: {v1} ml\"\n"
                              "msgstr[1] \"Steps {step}: {v1} ml\"\n",
         "en.po:9: \"step\": plural forms where German has none\n"},
        {"a key German lacks",
         std::string(kStep) + "msgstr \"Step {step}: {v1} ml\"\n\nmsgctxt \"extra\"\n"
                              "msgid \"Mehr\"\nmsgstr \"More\"\n",
         "en.po:13: \"extra\" is not in the German catalog\n"},
    };
    const CatalogFile german = catalog("de", kGermanBody);
    for (const Case& c : cases) {
        const CatalogFile translation = catalog("en", english(c.stepEntry));
        EXPECT_EQ(joined(ProblemsAgainstGerman(german, translation)), c.expected) << c.name;
    }
}

TEST(Catalogs, TheGermanCatalogsTextIsItsMsgid) {
    // Passing one catalog as both arguments is what makes the rule for German texts apply.
    const CatalogFile german =
        catalog("de", "msgctxt \"tub\"\nmsgid \"Wanne\"\nmsgstr \"Wanne 1\"\n");
    EXPECT_EQ(joined(ProblemsAgainstGerman(german, german)),
              "de.po:4: \"tub\": the German catalog's msgstr must be its msgid\n");
}

TEST(Catalogs, NamesWhatKeepsAFileFromBeingACatalogOrFromItsTools) {
    struct Case {
        const char* name;
        const char* body;
        std::string expected;
    };
    // The key that stands twice has two different msgids. The .po reader refuses only a repeated
    // pair of msgctxt and msgid, so it is FileProblems that finds this one.
    const std::vector<Case> cases = {
        {"no key", "msgid \"Wanne\"\nmsgstr \"Wanne\"\n",
         "de.po:4: \"Wanne\" has no key: every text needs its msgctxt\n"},
        {"a key twice",
         "msgctxt \"tub\"\nmsgid \"Wanne\"\nmsgstr \"Wanne\"\n\n"
         "msgctxt \"tub\"\nmsgid \"Wanne 2\"\nmsgstr \"Wanne 2\"\n",
         "de.po:8: \"tub\" stands twice\n"},
        {"a key with a capital", "msgctxt \"Tub\"\nmsgid \"Wanne\"\nmsgstr \"Wanne\"\n",
         "de.po:4: \"Tub\": a key is written with a-z, 0-9, \".\", \"_\" and \"-\"\n"},
        {"a single brace",
         "#, python-brace-format\nmsgctxt \"s\"\nmsgid \"Schritt {step\"\nmsgstr \"Schritt "
         "{step\"\n",
         "de.po:5: \"s\": a single \"{\" at \"{step\": a placeholder is {name}, a brace itself {{ "
         "or }}\n"},
        {"three forms for two",
         "msgctxt \"s\"\nmsgid \"Schritt\"\nmsgid_plural \"Schritte\"\nmsgstr[0] \"a\"\n"
         "msgstr[1] \"b\"\nmsgstr[2] \"c\"\n",
         "de.po:4: \"s\" has 3 plural forms, the catalog's Plural-Forms 2\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(FileProblems(catalog("de", c.body))), c.expected) << c.name;

    // The missing flag is a matter for ToolProblems alone: the file itself is a valid catalog.
    const CatalogFile unflagged =
        catalog("de", "msgctxt \"s\"\nmsgid \"Schritt {step}\"\nmsgstr \"Schritt {step}\"\n");
    EXPECT_EQ(joined(FileProblems(unflagged)), "");
    EXPECT_EQ(joined(ToolProblems(unflagged)),
              "de.po:4: \"s\" has placeholders: flag it \"#, python-brace-format\"\n");

    // catalog() takes the header, language and path from one argument, so they can disagree only
    // when changed afterwards.
    CatalogFile misnamed = catalog("de", "");
    misnamed.language = "en";
    misnamed.path = "en.po";
    EXPECT_EQ(joined(FileProblems(misnamed)),
              "en.po: the header says Language: \"de\", the file's name \"en\"\n");
}

TEST(CompiledCatalog, LooksUpTheCurrentLanguageAndFallsBackToGerman) {
    const auto text = [](TestKey key) { return std::string(TextOf(kTestCatalog, key.Index())); };
    const auto plural = [](TestKey key, std::uint64_t n) {
        return std::string(PluralTextOf(kTestCatalog, key.Index(), n));
    };
    // The language is shared state that SetLanguage changes for later callers too. The test
    // expects to start in German and sets German again at its end.
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(text("tub"), "Wanne");
    EXPECT_EQ(text("lines"), "Zeile 1\n„Zeile“ 2");
    EXPECT_EQ(plural("decimals", 1), "{decimals} Nachkommastelle");
    EXPECT_EQ(plural("decimals", 0), "{decimals} Nachkommastellen");

    SetLanguage("en");
    EXPECT_EQ(text("tub"), "tub");
    EXPECT_EQ(text("step"), "Step {step}: tub 1 {v1} ml");
    EXPECT_EQ(text("untranslated"), "Störung") << "left out of en.po";
    EXPECT_EQ(text("lines"), "Zeile 1\n„Zeile“ 2") << "fuzzy in en.po";
    EXPECT_EQ(plural("decimals", 1), "one decimal");
    EXPECT_EQ(plural("decimals", 2), "{decimals} decimals");
    EXPECT_EQ(text("decimals"), "one decimal") << "a plural text's first form";

    SetLanguage("pl");
    // Three forms chosen by n: 1 takes the first, 3 the second and 5 the third, where the German
    // rule would give 3 and 5 the same form.
    EXPECT_EQ(plural("decimals", 1), "{decimals} miejsce");
    EXPECT_EQ(plural("decimals", 3), "{decimals} miejsca");
    EXPECT_EQ(plural("decimals", 5), "{decimals} miejsc");
    EXPECT_EQ(text("tub"), "Wanne") << "pl.po has only the plural text";

    SetLanguage("xx");
    EXPECT_EQ(text("tub"), "Wanne") << "a language without a file is German";
    SetLanguage("de");
}
