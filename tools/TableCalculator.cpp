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

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>

namespace lumtaris {
namespace {

// Turns the arguments of a command line into a CSV table on one stream or a message on the other,
// and returns the exit code. RunTableCalculator answers help and version first, then sorts the
// arguments into numbers and disturbances, checks their count, form and range, then their
// combination, and computes the run. Output begins only after all of this, so refused input leaves
// the output stream untouched. The helpers read one argument or word one message, and refusals
// leave through BadInput. Nothing is kept between calls.
constexpr const char* kProgram = "lumtaris-tabelle";
// Shown after input of the wrong form. The help text begins with the same line as a literal of its
// own, so a change has to be made in both.
constexpr const char* kUsageLine = "Aufruf: lumtaris-tabelle V1 V2 RS1 RS2 [D] [--stoerung W:ML] …";
// Compared as a whole word, with the value in the next argument; "--stoerung=1:100" is an unknown
// option.
constexpr const char* kDisturbanceOption = "--stoerung";
constexpr std::int32_t kDefaultDecimals = 2;

// The ranges, the default, the limit of 10 and the exit codes stand here as plain text, while the
// checks use constants. Whoever changes one of those must change this text too.
constexpr const char* kHelp =
    "Aufruf: lumtaris-tabelle V1 V2 RS1 RS2 [D] [--stoerung W:ML] …\n"
    "\n"
    "Berechnet einen Lumtaris-Durchlauf genau wie das Hauptprogramm bis zum\n"
    "Gleichgewicht und gibt ihn als CSV-Tabelle für Tabellenkalkulationen aus\n"
    "(Trennzeichen Semikolon, Dezimalkomma): eine Zeile je Schritt mit beiden\n"
    "Wannenvolumen nach dem Schritt und den Mengen, die die Stechheber in dem\n"
    "Schritt getragen haben.\n"
    "\n"
    "  V1, V2    Volumen in Wanne 1 und Wanne 2 in ml, ganze Zahl von 0 bis 1000\n"
    "  RS1, RS2  Radius von Stechheber 1 und Stechheber 2 in mm, ganze Zahl von 5 bis 50\n"
    "  D         Nachkommastellen, 0 bis 2 (ohne Angabe 2)\n"
    "  --stoerung W:ML\n"
    "            Störung des Gleichgewichts: Wanne W (1 oder 2) erhält im\n"
    "            Gleichgewicht ML ganze ml (-1000 bis +1000, nicht 0; negativ\n"
    "            entnimmt), danach läuft der Durchlauf bis zum neuen Gleichgewicht.\n"
    "            Bis zu 10 Mal; jede Störung gilt im Gleichgewicht nach der\n"
    "            vorigen. Die Tabelle erhält dann die Spalte \"Ereignis\" und\n"
    "            nach dem Schritt jeder Störung eine Zeile mit den Volumen danach.\n"
    "\n"
    "Beispiel: lumtaris-tabelle 1000 0 50 45 > tabelle.csv\n"
    "          lumtaris-tabelle 1000 0 50 45 2 --stoerung 1:+100 > gestoert.csv\n"
    "\n"
    "Rückgabewert: 0 nach Ausgabe der Tabelle, 2 bei fehlerhafter Eingabe oder\n"
    "einer Störung, die nicht möglich ist, 1 wenn die Tabelle nicht geschrieben\n"
    "werden konnte.\n"
    "\n"
    "Lumtaris ist freie Software unter der GNU General Public License,\n"
    "Version 3 oder später (GPL-3.0-or-later).\n";

// What a message needs to know about one of the numbers on the command line.
struct Argument {
    const char* name;
    const char* unit; // nullptr: no unit
    // Both ends belong to the range: 1000 ml is accepted, 1001 is not.
    WholeRange range;
};

// The order is that of the command line, and RunTableCalculator uses one index for the argument,
// its entry here and its place among the values. A new entry needs room there and another limit
// for the count.
constexpr Argument kArguments[] = {
    {"V1", "ml", kVolumeRangeMl},  {"V2", "ml", kVolumeRangeMl}, {"RS1", "mm", kRadiusRangeMm},
    {"RS2", "mm", kRadiusRangeMm}, {"D", nullptr, {0, 2}},
};

std::string RangeMessage(const Argument& a, std::int32_t value) {
    // Carries its own leading blank, so the text closes up where there is no unit.
    const std::string unit = a.unit != nullptr ? std::string(" ") + a.unit : std::string();
    // D is the one entry without a unit and has its own wording. The others follow one pattern:
    // RS1 with 4 gives "RS1: 4 mm liegt nicht zwischen 5 und 50 mm."
    if (a.unit == nullptr)
        return std::string(a.name) + ": Nachkommastellen nur von " +
               std::to_string(a.range.lowest) + " bis " + std::to_string(a.range.highest) +
               " möglich (angegeben: " + std::to_string(value) + ").";
    return std::string(a.name) + ": " + std::to_string(value) + unit + " liegt nicht zwischen " +
           std::to_string(a.range.lowest) + " und " + std::to_string(a.range.highest) + unit + ".";
}

// "-x", "--xyz": a leading minus before a digit is a negative number.
bool LooksLikeAnOption(const std::string& arg) {
    // A lone "-" is too short for an option and is later refused as a number. The cast is needed
    // because std::isdigit is undefined for negative values, which bytes above 0x7F have where
    // char is signed.
    return arg.size() >= 2 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

// An argument as it may be shown on a terminal: control characters (escape
// sequences included), C1 controls and bytes that are no UTF-8 as \xHH, the
// backslash doubled; every other character as it is.
std::string Shown(const std::string& arg) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    // Writes the upper and then the lower four bits as one hex digit each, so the byte 0x1B
    // becomes \x1B.
    const auto escape = [&](unsigned char byte) {
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    };
    // No step in the loop head, since each branch moves on by what it has used: one byte, or a
    // whole sequence.
    for (std::size_t i = 0; i < arg.size();) {
        const auto byte = static_cast<unsigned char>(arg[i]);
        // Doubled so that a typed "\x41" cannot be mistaken for an escaped byte.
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
            // The test against the size keeps the loop below inside the string when a sequence is
            // cut off at its end. Length 0 means that the byte cannot begin a sequence; from 0xF5
            // on the code would lie beyond Unicode.
            bool whole = length != 0 && length <= 4 && byte < 0xF5 && i + length <= arg.size();
            // The first byte gives 5, 4 or 3 bits to the code, depending on the length. For ö, C3
            // B6, that is 3, and the next byte makes it 3 * 64 + 0x36 = 0xF6.
            std::uint32_t code = length == 2   ? byte & 0x1F
                                 : length == 3 ? byte & 0x0F
                                               : byte & 0x07;
            for (std::size_t k = 1; whole && k < length; ++k) {
                const auto next = static_cast<unsigned char>(arg[i + k]);
                // Following bytes have the form 10xxxxxx; the first one that does not ends the
                // loop.
                whole = (next & 0xC0) == 0x80;
                code = code << 6 | (next & 0x3F);
            }
            // The smallest code that needs this length. E0 80 AF would give 0x2F, which fits in
            // one byte, so such a long form does not count as UTF-8.
            const std::uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            // Surrogates are not characters in UTF-8, and codes from 0x80 to 0x9F are the C1
            // controls: C2 9B is well formed, but its code 0x9B lets it fail here.
            whole = whole && code >= lowest && code <= 0x10FFFF &&
                    !(code >= 0xD800 && code < 0xE000) && !(code >= 0x80 && code < 0xA0);
            if (whole) {
                shown.append(arg, i, length);
                i += length;
            } else {
                // Only the first byte is escaped, and the next one is looked at afresh. So C3
                // followed by "A" gives \xC3A and the letter is not lost, while C2 9B becomes
                // \xC2\x9B in two rounds.
                escape(byte);
                ++i;
            }
        }
    }
    return shown;
}

// A number of the arguments, blanks before and after it alike.
std::optional<std::int32_t> ArgumentNumber(std::string text) {
    // The parser is left to deal with blanks in front. An argument of nothing but blanks becomes
    // empty and is read like an empty one.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return ParseWholeNumber(text);
}

// Returns the exit code so that a caller can leave with it in one statement. withUsage is true
// where the form of the call was wrong and false where a well-formed value or run is refused,
// since the usage line would not help there.
int BadInput(std::ostream& err, const std::string& message, bool withUsage) {
    err << kProgram << ": " << message << '\n';
    if (withUsage)
        err << kUsageLine << '\n' << "Hilfe: " << kProgram << " --help\n";
    return kCalculatorBadInput;
}

// The index counts from 0, the message from 1: index 0 with tub 2 and -151 gives "Störung 1 (Wanne
// 2 -151 ml)".
std::string DisturbanceName(std::size_t index, const DisturbanceRequest& d) {
    return "Störung " + std::to_string(index + 1) + " (Wanne " + std::to_string(d.tub) + " " +
           DisturbanceAmountText(d.ml) + ")";
}

// "W:ML", W 1 or 2, ML a whole number from -1000 to +1000 but not 0.
std::optional<DisturbanceRequest> ParseDisturbance(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // Both halves go through ArgumentNumber, so blanks around either number are allowed.
    const std::optional<std::int32_t> tub = ArgumentNumber(text.substr(0, colon));
    const std::optional<std::int32_t> ml = ArgumentNumber(text.substr(colon + 1));
    // The order matters: the values may be read only once both are known to exist.
    if (!tub || !ml || !IsValidDisturbance(*tub, *ml))
        return std::nullopt;
    return DisturbanceRequest{*tub, *ml};
}

// The run could not be computed as asked: why, naming the disturbance.
std::string RunFault(const RunRecord& run, const std::vector<DisturbanceRequest>& disturbances,
                     std::int32_t decimals) {
    // The number of disturbances that took effect is also the index of the first one that did not.
    // This holds only for a run that ended refused or unreached; after a full run the index would
    // lie past the end.
    const auto index = static_cast<std::size_t>(run.disturbancesApplied);
    const DisturbanceRequest& d = disturbances[index];
    // The last row is where the run stopped: the equilibrium at which the disturbance was due, or
    // the step limit.
    const StepRecord& last = run.steps.back();
    if (run.end == RunEnd::DisturbanceUnreached)
        return DisturbanceName(index, d) +
               " wird nicht erreicht: der Durchlauf endet bei Schritt " +
               std::to_string(last.step) + ".";
    // Names what the tub holds, in the decimals of the table, so that the user sees how much could
    // be taken.
    return DisturbanceName(index, d) + " ist nicht möglich: Wanne " + std::to_string(d.tub) +
           " enthält im Gleichgewicht bei Schritt " + std::to_string(last.step) + " nur " +
           VolumeText(d.tub == 1 ? last.V1 : last.V2, decimals) + " ml.";
}

} // namespace

int RunTableCalculator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args) {
        // Looked for among all arguments before anything else is read, so help is given even
        // beside wrong numbers. If several are present, the first one decides.
        if (a == "--help" || a == "-h" || a == "--version") {
            out << (a == "--version" ? std::string(kProgramVersionText) + "\n" : kHelp);
            // Small output may sit in the buffer, and a full disk shows only when it is flushed.
            // Testing the stream before that would report success too early.
            out.flush();
            if (out)
                return kCalculatorOk;
            err << kProgram << ": " << (a == "--version" ? "Die Version" : "Die Hilfe")
                << " konnte nicht geschrieben werden.\n";
            return kCalculatorOutputFailed;
        }
    }
    std::vector<std::string> positional;
    std::vector<DisturbanceRequest> disturbances;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != kDisturbanceOption) {
            // An unknown option ends the call here, before numbers are read or counted, so its
            // message comes ahead of theirs.
            if (LooksLikeAnOption(args[i]))
                return BadInput(err, "Unbekannte Option: " + Shown(args[i]), true);
            positional.push_back(args[i]);
            continue;
        }
        if (i + 1 == args.size())
            return BadInput(err, std::string(kDisturbanceOption) + ": der Wert W:ML fehlt.", true);
        // Steps past the value, so that it is not taken for a number or an option in the next
        // round.
        const std::string& text = args[++i];
        const std::optional<DisturbanceRequest> d = ParseDisturbance(text);
        if (!d)
            return BadInput(err,
                            std::string(kDisturbanceOption) + ": '" + Shown(text) +
                                "' ist keine Störung W:ML (W 1 oder 2, ML ganze ml von -1000 "
                                "bis +1000, nicht 0).",
                            true);
        // Tested after the value was read, so a malformed eleventh disturbance is reported for its
        // form and not for the count.
        if (disturbances.size() == static_cast<std::size_t>(kMaxDisturbances))
            return BadInput(err,
                            std::string(kDisturbanceOption) + ": höchstens " +
                                std::to_string(kMaxDisturbances) + " Störungen möglich.",
                            false);
        disturbances.push_back(*d);
    }
    // Only the numbers count here; options and their values were taken out above. The upper limit
    // also keeps the index within kArguments and values.
    if (positional.size() < 4 || positional.size() > 5)
        return BadInput(err,
                        "Falsche Anzahl von Argumenten: 4 oder 5 erwartet, " +
                            std::to_string(positional.size()) + " angegeben.",
                        true);

    // D may be missing, so its place already holds the default. The other four are always
    // overwritten, since fewer numbers do not get this far.
    std::int32_t values[5] = {0, 0, 0, 0, kDefaultDecimals};
    for (std::size_t i = 0; i < positional.size(); ++i) {
        const Argument& a = kArguments[i];
        const std::optional<std::int32_t> value = ArgumentNumber(positional[i]);
        if (!value)
            return BadInput(
                err, std::string(a.name) + ": '" + Shown(positional[i]) + "' ist keine ganze Zahl.",
                true);
        // One argument after the other, form before range, so the message is about the first that
        // is wrong from the left.
        if (!a.range.contains(*value))
            return BadInput(err, RangeMessage(a, *value), false);
        values[i] = *value;
    }
    const RunParameters parameters{values[0], values[1], values[2], values[3]};
    const std::int32_t decimals = values[4];
    // The single values are in range by now; this looks at them together. 500, 500, 20, 20 is
    // refused because nothing would change, and 0, 0, 20, 25 because there is nothing to carry.
    if (const auto fault =
            ParameterFault(CubicMillimetres(Extended::fromInt(parameters.v1Ml)),
                           CubicMillimetres(Extended::fromInt(parameters.v2Ml)),
                           Real48::fromInt(parameters.rs1Mm), Real48::fromInt(parameters.rs2Mm)))
        return BadInput(err, std::string(*fault), false);

    // The whole run is computed first: a disturbance that fails leaves no
    // partial table behind.
    const RunRecord run = ComputeRun(parameters, decimals, disturbances);
    // These two ends also carry the steps computed so far, so they have to be caught before the
    // table is written.
    if (run.end == RunEnd::DisturbanceRefused || run.end == RunEnd::DisturbanceUnreached)
        return BadInput(err, RunFault(run, disturbances, decimals), false);
    out << RunTableText(run.steps, decimals);
    // As with the help, a failed write may show only at the flush. Part of the table may already
    // be in the file by then, and exit code 1 tells the caller not to use it.
    out.flush();
    if (!out) {
        err << kProgram << ": Die Tabelle konnte nicht geschrieben werden.\n";
        return kCalculatorOutputFailed;
    }
    // A run that does not settle is a valid result. The note goes to the error stream, which keeps
    // the table clean for a spreadsheet, and the exit code remains that of success.
    if (!run.reachedEquilibrium)
        err << "Gleichgewicht bis Schritt " << kStepLimit << " nicht erreicht.\n";
    return kCalculatorOk;
}

} // namespace lumtaris
