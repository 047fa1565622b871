// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandLine.h"

#include "ProgramVersion.h"

#include <algorithm>

namespace lumtaris {
namespace {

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
    "Rückgabewert: 0, 1 ohne Anzeige, 2 bei einem unbekannten Argument.\n"
    "\n"
    "Lumtaris ist freie Software unter der GNU General Public License,\n"
    "Version 3 oder später (GPL-3.0-or-later).\n";

// Control bytes of an argument as \xNN, so that a stray escape sequence is
// named rather than sent to the terminal.
std::string Shown(const std::string& arg) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : arg) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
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
    // An argument the program does not know is refused even beside "--help":
    // a typing error must not pass for an answered call.
    const auto unknown = std::find_if(args.begin(), args.end(), [](const std::string& a) {
        return a != "--help" && a != "-h" && a != "--version";
    });
    if (unknown != args.end()) {
        const bool option = unknown->size() >= 2 && (*unknown)[0] == '-';
        err << kProgram << ": " << (option ? "Unbekannte Option: " : "Unbekanntes Argument: ")
            << Shown(*unknown) << '\n'
            << kUsageLine << '\n';
        return kCommandLineRefused;
    }
    if (args.front() == "--version")
        return Print(out, err, std::string("Lumtaris ") + kProgramVersionText + "\n",
                     "Die Version");
    return Print(out, err, kHelp, "Die Hilfe");
}

std::string NoDisplayLine(const char* platform, const char* display, const char* wayland) {
    const auto set = [](const char* value) { return value && *value; };
    std::string where;
    if (set(platform))
        where = "QT_QPA_PLATFORM=" + Shown(platform);
    else if (set(display) && set(wayland))
        where = "keine Verbindung über DISPLAY=" + Shown(display) +
                " oder WAYLAND_DISPLAY=" + Shown(wayland);
    else if (set(display))
        where = "keine Verbindung über DISPLAY=" + Shown(display);
    else if (set(wayland))
        where = "keine Verbindung über WAYLAND_DISPLAY=" + Shown(wayland);
    else
        where = "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt";
    return std::string(kProgram) + ": Keine Anzeige gefunden (" + where +
           "); Lumtaris braucht eine grafische Oberfläche.\n";
}

} // namespace lumtaris
