// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandLine.h"

#include "ProgramVersion.h"

namespace lumtaris {
namespace {

// Decides whether the program starts or only answers its arguments. Help and version go to `out`
// by way of Print, which also turns a failed write into an exit code; whatever is not known is
// refused on `err`, with its control bytes made visible by Shown. An empty result means that the
// start goes on.
constexpr const char* kProgram = "lumtaris";
constexpr const char* kUsageLine = "Aufruf: lumtaris [--help | --version]";

constexpr const char* kHelp =
    "Aufruf: lumtaris [--help | --version]\n"
    "\n"
    "Lumtaris zeigt das dynamische Gleichgewicht am Stechheber-Versuch: zwei\n"
    "Stechheber verschiedener Radien tragen Flüssigkeit zwischen zwei Wannen hin\n"
    "und her, bis sich beide Volumen nicht mehr ändern. Ohne Argument öffnet das\n"
    "Programm sein Hauptfenster; seine Einstellungen stehen in Lumtaris.ini im\n"
    "Konfigurationsordner ($XDG_CONFIG_HOME, sonst ~/.config).\n"
    "\n"
    "  -h, --help  diese Hilfe ausgeben\n"
    "  --version   die Version ausgeben\n"
    "\n"
    "Die Tabelle eines Durchlaufs als CSV gibt lumtaris-tabelle aus.\n"
    "\n"
    "Rückgabewert: 0, 2 bei einem unbekannten Argument.\n"
    "\n"
    "Lumtaris ist freie Software unter der GNU General Public License,\n"
    "Version 3 oder später (GPL-3.0-or-later).\n";

// Control bytes of an argument as \xNN, so that a stray escape sequence is
// named rather than sent to the terminal.
std::string Shown(const std::string& arg) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : arg) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // byte; unsigned, it is copied as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // The high half of the byte, then the low one: escape, 0x1B, becomes \x1B.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

int Print(std::ostream& out, std::ostream& err, const std::string& text, const char* what) {
    out << text;
    // Buffered text may fail only when it is really written, so the stream is tested after the
    // flush.
    out.flush();
    if (out)
        return kCommandLineAnswered;
    err << kProgram << ": " << what << " konnte nicht geschrieben werden.\n";
    return 1;
}

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
    if (args.empty())
        return std::nullopt;
    // All arguments are searched before one is refused, so "foo --help" still prints the help.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h")
            return Print(out, err, kHelp, "Die Hilfe");
        if (a == "--version")
            return Print(out, err, std::string("Lumtaris ") + kProgramVersionText + "\n",
                         "Die Version");
    }
    const std::string& first = args.front();
    // A lone "-" or an empty argument is not called an option.
    const bool option = first.size() >= 2 && first[0] == '-';
    err << kProgram << ": " << (option ? "Unbekannte Option: " : "Unbekanntes Argument: ")
        << Shown(first) << '\n'
        << kUsageLine << '\n';
    return kCommandLineRefused;
}

} // namespace lumtaris
