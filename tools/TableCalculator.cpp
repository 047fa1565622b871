// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TableCalculator.h"

#include "ProgramVersion.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/Real48.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"

#include <cctype>
#include <optional>
#include <ostream>

namespace lumtaris {
namespace {

constexpr const char* kProgram = "lumtaris-tabelle";
constexpr const char* kUsageLine = "Aufruf: lumtaris-tabelle V1 V2 RS1 RS2 [D]";
constexpr std::int32_t kDefaultDecimals = 2;

constexpr const char* kHelp =
    "Aufruf: lumtaris-tabelle V1 V2 RS1 RS2 [D]\n"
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
    "\n"
    "Beispiel: lumtaris-tabelle 1000 0 50 45 > tabelle.csv\n"
    "\n"
    "Rückgabewert: 0 nach Ausgabe der Tabelle, 2 bei fehlerhafter Eingabe,\n"
    "1 wenn die Tabelle nicht geschrieben werden konnte.\n";

struct Argument {
    const char* name;
    const char* unit; // nullptr: no unit
    std::int32_t low;
    std::int32_t high;
};

constexpr Argument kArguments[] = {
    {"V1", "ml", 0, 1000}, {"V2", "ml", 0, 1000}, {"RS1", "mm", 5, 50},
    {"RS2", "mm", 5, 50},  {"D", nullptr, 0, 2},
};

std::string RangeMessage(const Argument& a, std::int32_t value) {
    const std::string unit = a.unit != nullptr ? std::string(" ") + a.unit : std::string();
    if (a.unit == nullptr)
        return std::string(a.name) + ": Nachkommastellen nur von " + std::to_string(a.low) +
               " bis " + std::to_string(a.high) + " möglich (angegeben: " + std::to_string(value) +
               ").";
    return std::string(a.name) + ": " + std::to_string(value) + unit + " liegt nicht zwischen " +
           std::to_string(a.low) + " und " + std::to_string(a.high) + unit + ".";
}

// "-x", "--xyz": a leading minus before a digit is a negative number.
bool LooksLikeAnOption(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

int BadInput(std::ostream& err, const std::string& message, bool withUsage) {
    err << kProgram << ": " << message << '\n';
    if (withUsage)
        err << kUsageLine << '\n' << "Hilfe: " << kProgram << " --help\n";
    return kCalculatorBadInput;
}

} // namespace

int RunTableCalculator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || a == "--version") {
            out << (a == "--version" ? std::string(kProgramVersionText) + "\n" : kHelp);
            out.flush();
            return out ? kCalculatorOk : kCalculatorOutputFailed;
        }
    }
    for (const std::string& a : args) {
        if (LooksLikeAnOption(a))
            return BadInput(err, "Unbekannte Option: " + a, true);
    }
    if (args.size() < 4 || args.size() > 5)
        return BadInput(err,
                        "Falsche Anzahl von Argumenten: 4 oder 5 erwartet, " +
                            std::to_string(args.size()) + " angegeben.",
                        true);

    std::int32_t values[5] = {0, 0, 0, 0, kDefaultDecimals};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Argument& a = kArguments[i];
        const std::optional<std::int32_t> value = ParseWholeNumber(args[i]);
        if (!value)
            return BadInput(err, std::string(a.name) + ": '" + args[i] + "' ist keine ganze Zahl.",
                            true);
        if (*value < a.low || *value > a.high)
            return BadInput(err, RangeMessage(a, *value), false);
        values[i] = *value;
    }
    const RunParameters parameters{values[0], values[1], values[2], values[3]};
    const std::int32_t decimals = values[4];
    if (const auto fault =
            ParameterFault(CubicMillimetres(Extended::fromInt(parameters.v1Ml)),
                           CubicMillimetres(Extended::fromInt(parameters.v2Ml)),
                           Real48::fromInt(parameters.rs1Mm), Real48::fromInt(parameters.rs2Mm)))
        return BadInput(err, std::string(*fault), false);

    const RunRecord run = ComputeRun(parameters, decimals);
    out << RunTableText(run.steps, decimals);
    out.flush();
    if (!out) {
        err << kProgram << ": Die Tabelle konnte nicht geschrieben werden.\n";
        return kCalculatorOutputFailed;
    }
    if (!run.reachedEquilibrium)
        err << "Gleichgewicht bis Schritt " << kStepLimit << " nicht erreicht.\n";
    return kCalculatorOk;
}

} // namespace lumtaris
