// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandLine.h"

#include "ProgramVersion.h"
#include "texts/desktop/DesktopText.h"

#include <algorithm>

namespace lumtaris {
namespace {

// Names the program at the head of each line written to the error stream, as in "lumtaris: "
// followed by the message.
constexpr const char* kProgram = "lumtaris";

// Control bytes of an argument as \xNN, so that a stray escape sequence is
// named rather than sent to the terminal.
std::string Shown(const std::string& arg) {
    // Escaped bytes keep two digits: 0x1B becomes \x1B, since 0x1B >> 4 is 1 and 0x1B & 0xF is 11,
    // the digit B.
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : arg) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // for less than 0x20. As unsigned they are 0x80 or more and go out unchanged.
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

// The exit code follows the state of the stream after the flush, because a buffered write to a
// full disk or a closed pipe may fail only there.
int Print(std::ostream& out, std::ostream& err, const std::string& text, DesktopKey notWritten) {
    out << text;
    out.flush();
    if (out)
        return kCommandLineAnswered;
    err << kProgram << ": " << DesktopUtf8(notWritten) << '\n';
    return 1;
}

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
    // No arguments: the caller gets no exit code and goes on to start the program.
    if (args.empty())
        return std::nullopt;
    // An argument the program does not know is refused even beside "--help":
    // a typing error must not pass for an answered call.
    const auto unknown = std::find_if(args.begin(), args.end(), [](const std::string& a) {
        return a != "--help" && a != "-h" && a != "--version";
    });
    if (unknown != args.end()) {
        // The size test keeps an empty argument from being indexed and makes a lone "-" an
        // argument, not an option.
        const bool option = unknown->size() >= 2 && (*unknown)[0] == '-';
        const std::string shown = Shown(*unknown);
        err << kProgram << ": "
            << (option ? DesktopUtf8("cli.unknown-option", {{"argument", shown}})
                       : DesktopUtf8("cli.unknown-argument", {{"argument", shown}}))
            << '\n'
            << DesktopUtf8("cli.usage") << '\n';
        return kCommandLineRefused;
    }
    // All arguments are known here, and the first one decides: "--version --help" prints the
    // version, "--help --version" the help.
    if (args.front() == "--version")
        return Print(out, err, std::string("Lumtaris ") + kProgramVersionText + "\n",
                     "cli.version-not-written");
    return Print(out, err, DesktopUtf8("cli.usage") + "\n\n" + DesktopUtf8("cli.help"),
                 "cli.help-not-written");
}

std::string NoDisplayLine(const char* platform, const char* display, const char* wayland) {
    // An empty variable counts as unset, like a null one.
    const auto set = [](const char* value) { return value && *value; };
    std::string where;
    if (set(platform))
        where = "QT_QPA_PLATFORM=" + Shown(platform);
    else if (set(display) && set(wayland))
        where = DesktopUtf8("cli.no-display.both",
                            {{"display", Shown(display)}, {"wayland", Shown(wayland)}});
    else if (set(display))
        where = DesktopUtf8("cli.no-display.x11", {{"display", Shown(display)}});
    else if (set(wayland))
        where = DesktopUtf8("cli.no-display.wayland", {{"wayland", Shown(wayland)}});
    else
        where = DesktopUtf8("cli.no-display.unset");
    return std::string(kProgram) + ": " + DesktopUtf8("cli.no-display", {{"where", where}}) + "\n";
}

} // namespace lumtaris
