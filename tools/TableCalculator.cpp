// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TableCalculator.h"

#include "ProgramVersion.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/ParameterRanges.h"
#include "simulation/core/Real48.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"
#include "texts/Catalog.h"
#include "texts/Pseudo.h"
#include "texts/engine/EngineText.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace lumtaris {
namespace {

// Checks the command line of the table calculator, computes one run and writes its table.
// RunTableCalculator reads the arguments twice: first for the language, so that even the first
// complaint is in the one asked for, then for everything else. Results go to out and complaints to
// err, and the return value says which kind of end it was. EnvironmentLanguage picks a catalog
// language from locale variables handed in by its caller. Texts come from the engine catalog in
// the current language, which a call changes only for its own duration.
constexpr const char* kProgram = "lumtaris-tabelle";
constexpr const char* kDisturbanceOption = "--stoerung";
constexpr const char* kLanguageOption = "--lang";
constexpr const char* kSpreadsheetOption = "--excel";
constexpr std::int32_t kDefaultDecimals = 2;
// UTF-8's byte-order mark: a spreadsheet opened by a double click takes a CSV
// that begins with it for UTF-8 instead of guessing the Windows code page,
// which reads "Störung" as "StÃ¶rung".
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct Argument {
    const char* name;
    const char* unit; // nullptr: no unit
    WholeRange range;
};

// In the order of the command line: entry i describes positional argument i and also values[i] in
// RunTableCalculator, so the order cannot be changed here alone.
constexpr Argument kArguments[] = {
    {"V1", "ml", kVolumeRangeMl},  {"V2", "ml", kVolumeRangeMl}, {"RS1", "mm", kRadiusRangeMm},
    {"RS2", "mm", kRadiusRangeMm}, {"D", nullptr, {0, 2}},
};

// The number of decimals has no unit and therefore a text of its own; the null unit must not reach
// the general text.
std::string RangeMessage(const Argument& a, std::int32_t value) {
    const std::string given = std::to_string(value);
    const std::string lowest = std::to_string(a.range.lowest);
    const std::string highest = std::to_string(a.range.highest);
    if (a.unit == nullptr)
        return EngineText(
            "calculator.decimals-out-of-range",
            {{"name", a.name}, {"lowest", lowest}, {"highest", highest}, {"value", given}});
    return EngineText("calculator.out-of-range", {{"name", a.name},
                                                  {"value", given},
                                                  {"unit", a.unit},
                                                  {"lowest", lowest},
                                                  {"highest", highest}});
}

// The languages of the engine catalog a user is offered: the tests'
// pseudo-language is none of them.
bool IsOffered(const texts::CompiledLanguage& language) {
    // Both the check of --lang and the list shown in messages go through this, so the
    // pseudo-language is neither accepted nor named.
    return language.code != texts::kPseudoLanguage;
}

bool HasEngineCatalog(std::string_view code) {
    for (const texts::CompiledLanguage& language : texts::kEngineCatalog.languages)
        if (language.code == code && IsOffered(language))
            return true;
    return false;
}

// "de, en": the languages --lang takes.
std::string EngineCatalogLanguages() {
    std::string codes;
    for (const texts::CompiledLanguage& language : texts::kEngineCatalog.languages)
        if (IsOffered(language))
            codes += (codes.empty() ? "" : ", ") + std::string(language.code);
    return codes;
}

// "en" of "en_GB.UTF-8@euro".
std::string_view LanguageOfLocale(std::string_view locale) {
    // Without any of the separators find_first_of gives npos, and substr then returns the whole
    // name.
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The value of the last --lang, read past the values of --stoerung.
struct LanguageRequest {
    bool given = false;
    bool valueMissing = false;
    std::string code;
};

// Has to step over option values just as the main loop does, or the two would disagree about what
// is an option: in "--stoerung --lang en" the word --lang is the value of --stoerung and asks for
// no language.
LanguageRequest RequestedLanguage(const std::vector<std::string>& args) {
    LanguageRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == kDisturbanceOption) {
            ++i;
        } else if (args[i] == kLanguageOption) {
            request.given = true;
            // Set anew at each --lang, so the last one decides. After "--lang en --lang" the value
            // is missing while code is still "en", and the complaint appears in English if that
            // catalog exists.
            request.valueMissing = i + 1 == args.size();
            if (!request.valueMissing)
                request.code = args[++i];
        }
    }
    return request;
}

// The language of one call, the program's own again after it.
class CallLanguage {
public:
    // Keeps the former code as a string of its own, so the destructor does not depend on what the
    // view refers to by then.
    explicit CallLanguage(std::string_view code) : before_(texts::CurrentLanguage()) {
        texts::SetLanguage(code);
    }
    ~CallLanguage() { texts::SetLanguage(before_); }
    // A copy would set the former language back a second time, possibly in the middle of another
    // call.
    CallLanguage(const CallLanguage&) = delete;
    CallLanguage& operator=(const CallLanguage&) = delete;

private:
    std::string before_;
};

// "-x", "--xyz": a leading minus before a digit is a negative number.
bool LooksLikeAnOption(const std::string& arg) {
    // "-5" is passed on as a positional argument and judged as a number, and so is a lone "-",
    // which is too short for an option.
    return arg.size() >= 2 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

// An argument as it may be shown on a terminal: control characters (escape
// sequences included), C1 controls and bytes that are no UTF-8 as \xHH, the
// backslash doubled; every other character as it is.
std::string Shown(const std::string& arg) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    const auto escape = [&](unsigned char byte) {
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    };
    for (std::size_t i = 0; i < arg.size();) {
        const auto byte = static_cast<unsigned char>(arg[i]);
        if (byte == '\\') {
            shown += "\\\\";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
            ++i;
        } else if (byte < 0x80) {
            shown += static_cast<char>(byte);
            ++i;
        } else {
            // A whole UTF-8 sequence of a printable character, or its first
            // byte escaped.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
            // A length of 0 marks bytes that cannot begin a sequence: continuation bytes and 0xC0
            // and 0xC1. The comparison with the argument's size keeps the loop below from reading
            // past its end.
            bool whole = length != 0 && length <= 4 && byte < 0xF5 && i + length <= arg.size();
            // The masks keep the payload bits of the first byte, five, four or three by length;
            // each further byte adds six. For "ö", C3 B6, that is 3 << 6 | 0x36 = 0xF6.
            std::uint32_t code = length == 2   ? byte & 0x1F
                                 : length == 3 ? byte & 0x0F
                                               : byte & 0x07;
            for (std::size_t k = 1; whole && k < length; ++k) {
                const auto next = static_cast<unsigned char>(arg[i + k]);
                whole = (next & 0xC0) == 0x80;
                code = code << 6 | (next & 0x3F);
            }
            // The smallest code that needs this many bytes. E0 80 AF would decode to 0x2F, which
            // is below 0x800, so this overlong spelling of "/" is escaped.
            const std::uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            // Surrogates are not characters of their own in UTF-8, and 0x80 to 0x9F are the C1
            // controls, which a terminal may obey.
            whole = whole && code >= lowest && code <= 0x10FFFF &&
                    !(code >= 0xD800 && code < 0xE000) && !(code >= 0x80 && code < 0xA0);
            if (whole) {
                shown.append(arg, i, length);
                i += length;
            } else {
                // Only one byte is consumed, so reading resumes at the very next one. C2 9B, a C1
                // control, comes out as \xC2\x9B, while an intact character after a broken byte is
                // still shown.
                escape(byte);
                ++i;
            }
        }
    }
    return shown;
}

// A number of the arguments, blanks before and after it alike.
std::optional<std::int32_t> ArgumentNumber(std::string text) {
    // Cuts only the trailing spaces; leading ones are left to ParseWholeNumber.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return ParseWholeNumber(text);
}

// Returns the exit code so that a caller can report and leave in one statement. The usage lines
// are meant for a wrongly formed call; a value merely out of range gets the message alone.
int BadInput(std::ostream& err, const std::string& message, bool withUsage) {
    err << kProgram << ": " << message << '\n';
    if (withUsage)
        err << EngineText("calculator.usage") << '\n'
            << EngineText("calculator.see-help", {{"program", kProgram}}) << '\n';
    return kCalculatorBadInput;
}

// index counts from 0, but the user sees the first disturbance as number 1.
std::string DisturbanceName(std::size_t index, const DisturbanceRequest& d) {
    return EngineText("calculator.disturbance",
                      {{"number", std::to_string(index + 1)},
                       {"what", DisturbanceWhatText(Disturbance{0, d.tub, d.ml})}});
}

// "W:ML", W 1 or 2, ML a whole number from -1000 to +1000 but not 0.
std::optional<DisturbanceRequest> ParseDisturbance(const std::string& text) {
    // Splits at the first colon, so "1:-250" gives tub 1 and -250 ml. Text without a colon is
    // refused before any number is read.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::optional<std::int32_t> tub = ArgumentNumber(text.substr(0, colon));
    const std::optional<std::int32_t> ml = ArgumentNumber(text.substr(colon + 1));
    if (!tub || !ml || !IsValidDisturbance(*tub, *ml))
        return std::nullopt;
    return DisturbanceRequest{*tub, *ml};
}

// The run could not be computed as asked: why, naming the disturbance.
std::string RunFault(const RunRecord& run, const std::vector<DisturbanceRequest>& disturbances,
                     std::int32_t decimals) {
    // The count of applied disturbances is also the index of the first one that was not: after two
    // successes the culprit is disturbances[2], shown as number 3. This holds only for a run that
    // ended because of a disturbance, and the run must have at least one step.
    const auto index = static_cast<std::size_t>(run.disturbancesApplied);
    const DisturbanceRequest& d = disturbances[index];
    const StepRecord& last = run.steps.back();
    const std::string step = std::to_string(last.step);
    if (run.end == RunEnd::DisturbanceUnreached)
        return EngineText("calculator.disturbance-unreached",
                          {{"disturbance", DisturbanceName(index, d)}, {"step", step}});
    return EngineText("calculator.disturbance-impossible",
                      {{"disturbance", DisturbanceName(index, d)},
                       {"tub", std::to_string(d.tub)},
                       {"step", step},
                       {"volume", VolumeText(d.tub == 1 ? last.V1 : last.V2, decimals)}});
}

int AnswerHelpOrVersion(bool version, std::ostream& out, std::ostream& err) {
    out << (version ? std::string(kProgramVersionText) + "\n"
                    : std::string(EngineText("calculator.usage")) + "\n\n" +
                          EngineText("calculator.help", {{"languages", EngineCatalogLanguages()}}));
    // Output may sit in a buffer until now, so a full disk or a closed pipe can show up only after
    // the flush; testing the stream earlier could report success for lost text.
    out.flush();
    if (out)
        return kCalculatorOk;
    err << kProgram << ": "
        << (version ? EngineText("calculator.version-not-written")
                    : EngineText("calculator.help-not-written"))
        << '\n';
    return kCalculatorOutputFailed;
}

} // namespace

std::string EnvironmentLanguage(const LocaleEnvironment& environment) {
    // An empty variable counts as one that is not set.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    std::string_view locale;
    // Takes the first variable that is set, in the order LC_ALL, LC_MESSAGES, LANG; once locale is
    // filled, the later ones are passed over.
    for (const char* value : {environment.lcAll, environment.lcMessages, environment.lang})
        if (locale.empty() && set(value))
            locale = value;
    std::vector<std::string_view> asked;
    // The language list counts only beside a real locale: with none set, or with C or POSIX, it is
    // ignored, as gettext does it.
    if (set(environment.language) && !locale.empty() && locale != "C" && locale != "POSIX" &&
        !locale.starts_with("C.")) {
        // Splits the list at its colons. With "fr:en_GB" and the locale de_DE.UTF-8 the candidates
        // are fr, en_GB and de_DE.UTF-8, and without a French catalog the answer is "en".
        for (std::string_view list = environment.language; !list.empty();) {
            const std::size_t colon = list.find(':');
            asked.push_back(list.substr(0, colon));
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // The locale itself comes last, as the fallback behind the list. It may be empty, which the
    // loop below skips.
    asked.push_back(locale);
    for (std::string_view name : asked)
        if (const std::string_view code = LanguageOfLocale(name);
            !code.empty() && HasEngineCatalog(code))
            return std::string(code);
    // Nothing asked for has a catalog, so the first language is used; the catalog compiler puts
    // German there.
    return std::string(texts::kEngineCatalog.languages.front().code);
}

int RunTableCalculator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const LanguageRequest language = RequestedLanguage(args);
    // Lives until the function returns, so the messages below are in the requested language and
    // each return restores the former one. It is optional because an unknown or absent language
    // must leave the current one alone.
    std::optional<CallLanguage> callLanguage;
    if (language.given && HasEngineCatalog(language.code))
        callLanguage.emplace(language.code);
    // Comes before the checks, so a request for help is answered even if other arguments are
    // wrong. The first of these words found decides between help and version.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h" || a == "--version")
            return AnswerHelpOrVersion(a == "--version", out, err);
    if (language.valueMissing)
        return BadInput(
            err,
            EngineText("calculator.language-missing",
                       {{"option", kLanguageOption}, {"languages", EngineCatalogLanguages()}}),
            true);
    if (language.given && !callLanguage)
        return BadInput(
            err,
            EngineText("calculator.unknown-language", {{"option", kLanguageOption},
                                                       {"text", Shown(language.code)},
                                                       {"languages", EngineCatalogLanguages()}}),
            false);
    std::vector<std::string> positional;
    std::vector<DisturbanceRequest> disturbances;
    bool forSpreadsheets = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == kLanguageOption) {
            // Skips the value, which RequestedLanguage has already read. There is one, because a
            // --lang at the end was refused above.
            ++i;
            continue;
        }
        if (args[i] == kSpreadsheetOption) {
            forSpreadsheets = true;
            continue;
        }
        if (args[i] != kDisturbanceOption) {
            if (LooksLikeAnOption(args[i]))
                return BadInput(
                    err, EngineText("calculator.unknown-option", {{"argument", Shown(args[i])}}),
                    true);
            positional.push_back(args[i]);
            continue;
        }
        if (i + 1 == args.size())
            return BadInput(
                err,
                EngineText("calculator.option-value-missing", {{"option", kDisturbanceOption}}),
                true);
        // Takes the next argument whatever it looks like, even if it begins with a minus.
        const std::string& text = args[++i];
        const std::optional<DisturbanceRequest> d = ParseDisturbance(text);
        if (!d)
            return BadInput(err,
                            EngineText("calculator.not-a-disturbance",
                                       {{"option", kDisturbanceOption}, {"text", Shown(text)}}),
                            true);
        // Tested after parsing, so a malformed value is reported as such even when the limit is
        // already reached.
        if (disturbances.size() == static_cast<std::size_t>(kMaxDisturbances))
            return BadInput(err,
                            EngineText("calculator.too-many-disturbances",
                                       {{"option", kDisturbanceOption},
                                        {"count", std::to_string(kMaxDisturbances)}}),
                            false);
        disturbances.push_back(*d);
    }
    if (positional.size() < 4 || positional.size() > 5)
        return BadInput(
            err,
            EngineText("calculator.argument-count", {{"count", std::to_string(positional.size())}}),
            true);

    // The fifth value starts with the default and keeps it when only four arguments are given.
    std::int32_t values[5] = {0, 0, 0, 0, kDefaultDecimals};
    for (std::size_t i = 0; i < positional.size(); ++i) {
        const Argument& a = kArguments[i];
        const std::optional<std::int32_t> value = ArgumentNumber(positional[i]);
        if (!value)
            return BadInput(err,
                            EngineText("calculator.not-a-number",
                                       {{"name", a.name}, {"text", Shown(positional[i])}}),
                            true);
        if (!a.range.contains(*value))
            return BadInput(err, RangeMessage(a, *value), false);
        values[i] = *value;
    }
    const RunParameters parameters{values[0], values[1], values[2], values[3]};
    const std::int32_t decimals = values[4];
    // Looks at the four parameters together, once each has passed its own range.
    if (const auto fault =
            ParameterFault(CubicMillimetres(Extended::fromInt(parameters.v1Ml)),
                           CubicMillimetres(Extended::fromInt(parameters.v2Ml)),
                           Real48::fromInt(parameters.rs1Mm), Real48::fromInt(parameters.rs2Mm)))
        return BadInput(err, std::string(*fault), false);

    // The whole run is computed first: a disturbance that fails leaves no
    // partial table behind.
    const RunRecord run = ComputeRun(parameters, decimals, disturbances);
    if (run.end == RunEnd::DisturbanceRefused || run.end == RunEnd::DisturbanceUnreached)
        return BadInput(err, RunFault(run, disturbances, decimals), false);
    // Must precede the table, as the mark is recognised only at the very start of a file. No
    // failed check gets this far, so a refused call writes nothing to out.
    if (forSpreadsheets)
        out << kUtf8ByteOrderMark;
    out << RunTableText(run.steps, decimals);
    out.flush();
    if (!out) {
        err << kProgram << ": " << EngineText("calculator.table-not-written") << '\n';
        return kCalculatorOutputFailed;
    }
    // Not a failure: the table has been written and the exit code stays kCalculatorOk. The note
    // goes to err to keep it out of a redirected table.
    if (!run.reachedEquilibrium)
        err << EngineText("calculator.no-equilibrium", {{"step", std::to_string(kStepLimit)}})
            << '\n';
    return kCalculatorOk;
}

} // namespace lumtaris
