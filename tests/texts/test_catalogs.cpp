// SPDX-License-Identifier: GPL-3.0-or-later
// Every catalog of texts/ against its German file, the checks themselves on
// small catalogs with one fault each, and the compiled lookup of the tests'
// own catalog (tests/texts/catalog: German, English with a text left out and
// one fuzzy, Polish with three plural forms).
#include "tests/texts/catalog/TestCatalog.h"
#include "texts/CatalogFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumtaris::texts;
namespace fs = std::filesystem;

namespace {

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

} // namespace

TEST(Catalogs, EveryCatalogHasEveryGermanKeyWithItsPlaceholders) {
    const fs::path root = fs::path(LUMTARIS_SOURCE_DIR) / "texts";
    int folders = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory())
            continue;
        SCOPED_TRACE(folder.path().string());
        const CatalogFile german = ReadCatalogFile((folder.path() / "de.po").string());
        ASSERT_EQ(joined(FileProblems(german)), "");
        ++folders;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() != ".po")
                continue;
            const CatalogFile translation = ReadCatalogFile(file.path().string());
            EXPECT_EQ(joined(FileProblems(translation)), "");
            EXPECT_EQ(joined(ToolProblems(translation)), "");
            EXPECT_EQ(joined(ProblemsAgainstGerman(german, translation)), "");
        }
    }
    EXPECT_GE(folders, 3) << "the engine's, the desktop's and the page's catalog";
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

    const CatalogFile unflagged =
        catalog("de", "msgctxt \"s\"\nmsgid \"Schritt {step}\"\nmsgstr \"Schritt {step}\"\n");
    EXPECT_EQ(joined(FileProblems(unflagged)), "");
    EXPECT_EQ(joined(ToolProblems(unflagged)),
              "de.po:4: \"s\" has placeholders: flag it \"#, python-brace-format\"\n");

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
    EXPECT_EQ(plural("decimals", 1), "{decimals} miejsce");
    EXPECT_EQ(plural("decimals", 3), "{decimals} miejsca");
    EXPECT_EQ(plural("decimals", 5), "{decimals} miejsc");
    EXPECT_EQ(text("tub"), "Wanne") << "pl.po has only the plural text";

    SetLanguage("xx");
    EXPECT_EQ(text("tub"), "Wanne") << "a language without a file is German";
    SetLanguage("de");
}
