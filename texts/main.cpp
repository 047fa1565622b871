// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-catalog: compiles the .po files of one catalog folder, at build
// time, into what the program and the page look their texts up in.
//
//   lumtaris-catalog cpp NAME HEADER SOURCE INCLUDE FILE.po...
//       kNAMEKeys and kNAMECatalog (texts/Catalog.h) as a C++ header and
//       source; the source includes the header as INCLUDE.
//   lumtaris-catalog js MODULE JSON FILE.po...
//       the page's catalogs as an ES module (PAGE_CATALOGS, pageText,
//       pagePlural, setPageLanguage) and the same texts as JSON.
//   lumtaris-catalog pseudo GERMAN.po OUT.po
//       the tests' pseudo-language (texts/Pseudo.h) made from the German
//       catalog, as a catalog file of its own that the other two modes take.
//
// The German file de.po must be among the files. A file that is no catalog
// (texts/CatalogFile.h, FileProblems) stops the build; a text a translation
// lacks, or has not translated yet, is the German one.
#include "texts/CatalogFile.h"
#include "texts/Pseudo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lumtaris::texts;

// Turns a set of .po files into generated source: a C++ header and source, or an ES module and
// JSON, or the pseudo-language's .po file. main reads the files and stops on their problems,
// compile brings them into one table of keys and per-language forms, and the writers print that
// table without looking at the entries again. The table's Language objects point into main's
// vector of files, so that vector has to outlive them and must not grow once compile has run.
struct Language {
    std::string code;
    const CatalogFile* file;
    std::vector<std::vector<std::string>> forms; // per key, in key order
};

// The position of a key is the link between the two: forms[k] of each language belongs to keys[k],
// and the generated tables keep that numbering.
struct Compiled {
    std::vector<std::string> keys;
    std::vector<Language> languages; // German first, then by code
};

// Needs a German file among files, since german is dereferenced without a test; main makes sure of
// that before it calls. German decides which keys exist, so an entry found only in a translation
// is dropped.
Compiled compile(const std::vector<CatalogFile>& files) {
    Compiled out;
    const CatalogFile* german = nullptr;
    for (const CatalogFile& file : files)
        if (file.language == kGerman)
            german = &file;
    for (const PoEntry& entry : german->po.entries)
        out.keys.push_back(entry.context);
    // Sorting makes a key's index independent of the order of entries in de.po, so moving an entry
    // there does not change the output.
    std::sort(out.keys.begin(), out.keys.end());

    std::vector<const CatalogFile*> order{german};
    for (const CatalogFile& file : files)
        if (&file != german)
            order.push_back(&file);
    // Starts behind the first element to keep German in front; the page and the calculator fall
    // back to it. The others are sorted so that the order of the command line does not matter.
    std::sort(order.begin() + 1, order.end(),
              [](const CatalogFile* a, const CatalogFile* b) { return a->language < b->language; });
    for (const CatalogFile* file : order) {
        Language language{file->language, file, {}};
        for (const std::string& key : out.keys) {
            const PoEntry* entry = file->po.Find(key);
            const PoEntry* source = german->po.Find(key);
            // A translation counts only if it agrees with German on having plural forms. One that
            // has a single text where German has several, or the reverse, is replaced by the
            // German forms as a whole.
            const bool usable =
                entry && entry->IsTranslated() && entry->HasPlural() == source->HasPlural();
            language.forms.push_back(usable ? entry->strings : source->strings);
        }
        out.languages.push_back(std::move(language));
    }
    return out;
}

// The byte length is written beside the literal, so a text containing a zero byte is not cut
// short. Bytes from 0x80 up pass unchanged, which leaves UTF-8 readable in the generated source.
std::string cppLiteral(const std::string& text) {
    std::string out = "std::string_view{\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            // Three octal digits are the most such an escape can take, so a digit that follows in
            // the text stays separate: a tab before "1" becomes \0111, read as \011 and then 1. A
            // hexadecimal escape would swallow it.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\", " + std::to_string(text.size()) + "}";
}

// Serves both the JSON file and the ES module, as a JSON string is also a valid JavaScript
// literal. Control characters below 0x20 must be escaped there; 0x7f may stand as it is.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Makes a language code fit for the end of a C++ name by dropping separators and raising the
// letter after each: "de" gives "De", "pt_BR" gives "PtBR".
std::string identifierPart(const std::string& code) {
    std::string out;
    bool upper = true;
    for (const char c : code) {
        if (c == '_' || c == '-' || c == '@') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

const char* const kGeneratedNote =
    "// Made by lumtaris-catalog from the catalog's .po files: change those, not this file.\n";

// Holds only the keys, which have to be visible to the compiler wherever a key is checked. The
// texts are in the source, so a changed translation leaves the header as it was and does not
// rebuild its users.
std::string cppHeader(const Compiled& catalog, const std::string& name) {
    std::ostringstream out;
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        << kGeneratedNote << "#pragma once\n\n#include \"texts/Catalog.h\"\n\n"
        << "#include <string_view>\n\nnamespace lumtaris::texts {\n\n"
        << "inline constexpr std::string_view k" << name << "Keys[] = {\n";
    for (const std::string& key : catalog.keys)
        out << "    \"" << key << "\",\n";
    out << "};\n\nextern const CompiledCatalog k" << name << "Catalog;\n"
        << "using " << name << "Key = CatalogKey<k" << name << "Keys>;\n\n"
        << "} // namespace lumtaris::texts\n";
    return out.str();
}

std::string cppSource(const Compiled& catalog, const std::string& name,
                      const std::string& include) {
    std::ostringstream out;
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        << kGeneratedNote << "#include \"" << include << "\"\n\n"
        << "#include <cstdint>\n\nnamespace lumtaris::texts {\n\nnamespace {\n";
    for (const Language& language : catalog.languages) {
        const std::string id = identifierPart(language.code);
        // The cast to void keeps the compiler quiet about an unused parameter when a language's
        // plural expression does not depend on n.
        out << "\nint plural" << id << "(std::uint64_t n) {\n    (void)n;\n"
            << "    return static_cast<int>(" << language.file->plural.CppExpression()
            << ");\n}\n\nconstexpr std::string_view kForms" << id << "[] = {\n";
        // Running totals of the forms, with one entry more than there are keys: keys with 1, 2 and
        // 1 forms give 0, 1, 3, 4. Key k owns the forms from first[k] up to but not including
        // first[k + 1], which works for the last key too.
        std::vector<std::size_t> first{0};
        for (const auto& forms : language.forms) {
            for (const std::string& form : forms)
                out << "    " << cppLiteral(form) << ",\n";
            first.push_back(first.back() + forms.size());
        }
        out << "};\n\nconstexpr std::uint32_t kFirstForm" << id << "[] = {";
        for (std::size_t i = 0; i < first.size(); ++i)
            out << (i % 16 == 0 ? "\n    " : " ") << first[i] << ",";
        out << "\n};\n";
    }
    out << "\nconstexpr CompiledLanguage kLanguages[] = {\n";
    for (const Language& language : catalog.languages) {
        const std::string id = identifierPart(language.code);
        out << "    {\"" << language.code << "\", kForms" << id << ", kFirstForm" << id
            << ", plural" << id << "},\n";
    }
    out << "};\n\n} // namespace\n\nconst CompiledCatalog k" << name << "Catalog{k" << name
        << "Keys, kLanguages};\n\n} // namespace lumtaris::texts\n";
    return out.str();
}

// A single form becomes a plain string and several become an array; pageText and pagePlural tell
// them apart by Array.isArray.
std::string textValue(const std::vector<std::string>& forms) {
    if (forms.size() == 1)
        return jsonString(forms.front());
    std::string out = "[";
    for (std::size_t i = 0; i < forms.size(); ++i)
        out += (i ? ", " : "") + jsonString(forms[i]);
    return out + "]";
}

// Copied into the module as it stands. filled turns doubled braces into single ones and leaves a
// placeholder without a value in place: "{{a}} {step}" with step 3 becomes "{a} 3". The
// hasOwnProperty tests keep inherited names such as "constructor" from passing for a key, a
// language or a value.
const char* const kPageFunctions = R"js(
let current = PAGE_CATALOGS.de;

// Chooses the language of the page's own texts; one without a catalog is German.
export function setPageLanguage(code) {
  current = Object.prototype.hasOwnProperty.call(PAGE_CATALOGS, code) ? PAGE_CATALOGS[code] : PAGE_CATALOGS.de;
}

function filled(text, values) {
  return text.replace(/\{\{|\}\}|\{([a-z][a-z0-9_]*)\}/g, (whole, name) => {
    if (whole === '{{' || whole === '}}') return whole[0];
    return Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole;
  });
}

function textOf(key) {
  if (!Object.prototype.hasOwnProperty.call(current.texts, key)) throw new Error('No page text "' + key + '"');
  return current.texts[key];
}

// The text of a key, its placeholders filled from values ({ step: 3 }); of a
// text with plural forms, the first.
export function pageText(key, values = {}) {
  const text = textOf(key);
  return filled(Array.isArray(text) ? text[0] : text, values);
}

// The form of a text with plural forms that the language uses for n.
export function pagePlural(key, n, values = {}) {
  const forms = textOf(key);
  if (!Array.isArray(forms)) return filled(forms, values);
  return filled(forms[Math.min(current.plural(n), forms.length - 1)], values);
}
)js";

std::string jsModule(const Compiled& catalog) {
    std::ostringstream out;
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        << kGeneratedNote << "\nexport const PAGE_CATALOGS = {\n";
    for (const Language& language : catalog.languages) {
        out << "  " << jsonString(language.code) << ": {\n    plural: (n) => "
            << language.file->plural.JsExpression() << ",\n    texts: {\n";
        for (std::size_t k = 0; k < catalog.keys.size(); ++k)
            out << "      " << jsonString(catalog.keys[k]) << ": " << textValue(language.forms[k])
                << ",\n";
        out << "    },\n  },\n";
    }
    // The functions come after the catalogs because their first statement reads PAGE_CATALOGS
    // while the module loads, and a const cannot be read before its definition.
    out << "};\n" << kPageFunctions;
    return out.str();
}

std::string json(const Compiled& catalog) {
    std::ostringstream out;
    out << "{\n";
    for (std::size_t l = 0; l < catalog.languages.size(); ++l) {
        const Language& language = catalog.languages[l];
        // JSON cannot carry a function, so the plural rule goes out as the text of the .po header,
        // where the module has an arrow function.
        out << "  " << jsonString(language.code)
            << ": {\n    \"pluralForms\": " << jsonString(language.file->po.pluralForms)
            << ",\n    \"texts\": {\n";
        // The last entry gets no comma, which JSON, unlike JavaScript, does not allow.
        for (std::size_t k = 0; k < catalog.keys.size(); ++k)
            out << "      " << jsonString(catalog.keys[k]) << ": " << textValue(language.forms[k])
                << (k + 1 < catalog.keys.size() ? ",\n" : "\n");
        out << "    }\n  }" << (l + 1 < catalog.languages.size() ? ",\n" : "\n");
    }
    out << "}\n";
    return out.str();
}

// Written only when it changes, so that what includes it is not rebuilt.
bool writeIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that could not be opened leaves the stream failed, so a missing file is written
        // even when the new text is empty.
        if (in && old == text)
            return true;
    }
    // The text goes to a neighbouring file that is renamed over the target only after a successful
    // flush, so a failed write leaves the previous output whole. The inner block closes the stream
    // before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int usage() {
    std::cerr << "usage: lumtaris-catalog cpp NAME HEADER SOURCE INCLUDE FILE.po...\n"
                 "       lumtaris-catalog js MODULE JSON FILE.po...\n"
                 "       lumtaris-catalog pseudo GERMAN.po OUT.po\n";
    return 2;
}

int writePseudoCatalog(const std::string& germanPath, const std::string& out) {
    const CatalogFile german = ReadCatalogFile(germanPath);
    bool faulty = false;
    for (const std::string& problem : FileProblems(german)) {
        std::cerr << problem << '\n';
        faulty = true;
    }
    if (faulty)
        return 1;
    if (!writeIfChanged(out, PseudoCatalog(german))) {
        std::cerr << "lumtaris-catalog: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "pseudo")
        return args.size() == 3 ? writePseudoCatalog(args[1], args[2]) : usage();
    const bool cpp = !args.empty() && args[0] == "cpp";
    const bool js = !args.empty() && args[0] == "js";
    // Index of the first .po file: behind the mode, cpp has four arguments and js has two. The
    // test below also demands at least one file.
    const std::size_t firstFile = cpp ? 5 : 3;
    if ((!cpp && !js) || args.size() <= firstFile)
        return usage();

    std::vector<CatalogFile> files;
    for (std::size_t i = firstFile; i < args.size(); ++i)
        files.push_back(ReadCatalogFile(args[i]));
    // Problems are gathered over all files before stopping, so one build reports them together.
    bool faulty = false;
    for (const CatalogFile& file : files)
        for (const std::string& problem : FileProblems(file)) {
            std::cerr << problem << '\n';
            faulty = true;
        }
    const bool hasGerman = std::any_of(files.begin(), files.end(),
                                       [](const CatalogFile& f) { return f.language == kGerman; });
    if (!hasGerman) {
        std::cerr << "lumtaris-catalog: the German catalog de.po is not among the files\n";
        faulty = true;
    }
    if (faulty)
        return 1;
    const Compiled catalog = compile(files);
    if (catalog.keys.empty()) {
        std::cerr << "lumtaris-catalog: the German catalog has no text\n";
        return 1;
    }
    bool written = true;
    if (cpp) {
        // The source is not attempted when the header could not be written.
        written = writeIfChanged(args[2], cppHeader(catalog, args[1])) &&
                  writeIfChanged(args[3], cppSource(catalog, args[1], args[4]));
    } else {
        written =
            writeIfChanged(args[1], jsModule(catalog)) && writeIfChanged(args[2], json(catalog));
    }
    if (!written) {
        std::cerr << "lumtaris-catalog: cannot write the compiled catalog\n";
        return 1;
    }
    return 0;
}
